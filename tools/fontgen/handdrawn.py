# SPDX-License-Identifier: MIT
"""Parser for the hand-drawn glyph sources in handdrawn/font<height>.txt.

A glyph is a header line "# XX c note", with XX its code in hex, c the character and an
optional note, followed by one line per pixel row, top first: 8 characters of '#' (set) and
'.' (clear). Blank lines and lines starting with ';' are comments.
"""

import re

WIDTH = 8
_HEADER = re.compile(r"^# ([0-9A-Fa-f]{2}) (\S+)(?: (.*))?$")
_ROW = re.compile(r"^[#.]{8}$")


class HandDrawnGlyph:
    def __init__(self, code, char, note, rows):
        self.code = code
        self.char = char
        self.note = note
        self.rows = rows  # one byte per row, bit 7 leftmost


def _row_byte(text):
    return sum(0x80 >> col for col, pixel in enumerate(text) if pixel == "#")


def parse(text, height, name="hand-drawn glyphs"):
    """Glyphs of `text` as {code: HandDrawnGlyph}; every glyph must have `height` rows."""
    glyphs = {}
    current = None

    def finish():
        if current is None:
            return
        if len(current.rows) != height:
            raise ValueError(
                f"{name}: glyph {current.code:02X}h has {len(current.rows)} rows, not {height}"
            )
        glyphs[current.code] = current

    for number, line in enumerate(text.splitlines(), start=1):
        line = line.rstrip()
        if not line or line.startswith(";"):
            continue
        header = _HEADER.match(line)
        if header:
            finish()
            code = int(header.group(1), 16)
            if code in glyphs:
                raise ValueError(f"{name}:{number}: glyph {code:02X}h drawn twice")
            current = HandDrawnGlyph(code, header.group(2), header.group(3) or "", [])
        elif _ROW.match(line):
            if current is None:
                raise ValueError(f"{name}:{number}: pixel row before the first glyph header")
            current.rows.append(_row_byte(line))
        else:
            raise ValueError(f"{name}:{number}: neither a glyph header nor a row of 8 '#'/'.'")
    finish()
    return glyphs


def load(path, height):
    with open(path, encoding="utf-8") as file:
        return parse(file.read(), height, str(path))
