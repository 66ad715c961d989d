# SPDX-License-Identifier: MIT
"""Reader for PSF1 console fonts (gzip-compressed or plain) with a Unicode table."""

import gzip
import struct

_MAGIC = b"\x36\x04"
_MODE_512 = 0x01
_MODE_HAS_TABLE = 0x02
_TABLE_SEQUENCE = 0xFFFE
_TABLE_END = 0xFFFF


class PsfFont:
    """Glyph bitmaps (one byte per row, bit 7 leftmost) and the Unicode map of one font."""

    def __init__(self, height, glyphs, unicode_map):
        self.height = height
        self.glyphs = glyphs
        self.unicode_map = unicode_map  # code point -> glyph index

    def glyph_for(self, code_point):
        """The rows of the glyph for `code_point`, or None when the font has no such glyph."""
        index = self.unicode_map.get(code_point)
        return None if index is None else list(self.glyphs[index])


def load(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return parse(data, path)


def parse(data, name="font"):
    if data[:2] != _MAGIC:
        raise ValueError(f"{name}: not a PSF1 font")
    mode, height = data[2], data[3]
    count = 512 if mode & _MODE_512 else 256
    bitmap_end = 4 + count * height
    if len(data) < bitmap_end:
        raise ValueError(f"{name}: truncated glyph bitmaps")
    glyphs = [data[4 + i * height : 4 + (i + 1) * height] for i in range(count)]
    if not mode & _MODE_HAS_TABLE:
        raise ValueError(f"{name}: no Unicode table")
    return PsfFont(height, glyphs, _parse_table(data[bitmap_end:], count, name))


def _parse_table(table, count, name):
    """Single code points of each glyph's entry; combining sequences are skipped."""
    words = struct.unpack(f"<{len(table) // 2}H", table[: len(table) // 2 * 2])
    unicode_map = {}
    glyph = 0
    in_sequence = False
    for word in words:
        if glyph >= count:
            break
        if word == _TABLE_END:
            glyph += 1
            in_sequence = False
        elif word == _TABLE_SEQUENCE:
            in_sequence = True
        elif not in_sequence:
            # A code point listed for two glyphs keeps the first, as the console does.
            unicode_map.setdefault(word, glyph)
    if glyph < count:
        raise ValueError(f"{name}: Unicode table ends after {glyph} of {count} glyphs")
    return unicode_map
