#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the emulated VGA's ROM fonts (8x8, 8x14 and 8x16, code page 437 order).

Each glyph comes from one of three places, in this order:
1. B0h-DFh (shades, lines, blocks) are drawn from their geometry by boxdraw.py.
2. handdrawn/font<height>.txt supplies the glyphs the console font lacks or draws wrongly.
3. Every other glyph is the console font's glyph for the code's Unicode character (cp437.py).
The result is written to src/pc/video/bios/rom_font_data.cpp; --check only compares. See README.md.
"""

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # keep __pycache__ out of the source tree

import boxdraw  # noqa: E402 (the modules beside this script)
import cp437  # noqa: E402
import emit_cpp  # noqa: E402
import handdrawn  # noqa: E402
import psf  # noqa: E402

HEIGHTS = (8, 14, 16)
TOOL_DIR = pathlib.Path(__file__).resolve().parent
REPO_ROOT = TOOL_DIR.parent.parent
OUTPUT = REPO_ROOT / "src" / "pc" / "video" / "bios" / "rom_font_data.cpp"
HANDDRAWN_DIR = TOOL_DIR / "handdrawn"
CONSOLE_FONT_DIR = pathlib.Path("/usr/share/consolefonts")
CONSOLE_FONT_NAMES = {height: f"Uni2-VGA{height}.psf.gz" for height in HEIGHTS}

CONSOLE = "console font"
DRAWN = "drawn"
HAND_DRAWN = "hand-drawn"
BLANK = "blank"


class Glyph:
    def __init__(self, rows, source):
        self.rows = rows
        self.source = source


class FontError(Exception):
    pass


def build_font(height, console_font, hand_drawn):
    """The 256 glyphs of one height as a list of Glyph."""
    if console_font.height != height:
        raise FontError(f"console font for {height} rows has {console_font.height}-row glyphs")
    drawn = boxdraw.draw(height)
    glyphs = []
    for code in range(256):
        char = cp437.char_of(code)
        if code in hand_drawn:
            if hand_drawn[code].char != (char or "\0"):
                raise FontError(
                    f"font{height}.txt: glyph {code:02X}h is headed "
                    f"{hand_drawn[code].char!r}, but {code:02X}h is {char!r}"
                )
            if code in drawn:
                raise FontError(f"font{height}.txt: {code:02X}h is drawn by boxdraw.py")
        if code in drawn:
            glyphs.append(Glyph(drawn[code], DRAWN))
        elif code in hand_drawn:
            glyphs.append(Glyph(hand_drawn[code].rows, HAND_DRAWN))
        elif char is None:
            glyphs.append(Glyph([0] * height, BLANK))
        else:
            rows = console_font.glyph_for(ord(char))
            if rows is None:
                raise FontError(
                    f"the {height}-row console font has no glyph for {code:02X}h {char!r}; "
                    f"draw it in handdrawn/font{height}.txt"
                )
            glyphs.append(Glyph(rows, CONSOLE))
    return glyphs


def build_all(console_font_dir):
    fonts = {}
    for height in HEIGHTS:
        console_font = psf.load(console_font_dir / CONSOLE_FONT_NAMES[height])
        hand_drawn = handdrawn.load(HANDDRAWN_DIR / f"font{height}.txt", height)
        fonts[height] = build_font(height, console_font, hand_drawn)
    return fonts


def _parse_codes(text):
    """'01,1E-1F,DB' -> [0x01, 0x1E, 0x1F, 0xDB]."""
    codes = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        codes.extend(range(int(first, 16), int(last or first, 16) + 1))
    if any(not 0 <= code <= 0xFF for code in codes):
        raise argparse.ArgumentTypeError("codes run from 00 to FF")
    return codes


def show(fonts, codes, per_line=8):
    """Draws the glyphs at every height side by side, '#' for a set pixel."""
    for start in range(0, len(codes), per_line):
        group = codes[start : start + per_line]
        for height in HEIGHTS:
            print("  ".join(f"{code:02X}h {height:<4}" for code in group))
            for row in range(height):
                print(
                    "  ".join(
                        "".join(
                            "#" if fonts[height][code].rows[row] & (0x80 >> col) else "."
                            for col in range(8)
                        )
                        for code in group
                    )
                )
            print()


def list_hand_drawn(fonts):
    for height in HEIGHTS:
        codes = [code for code, glyph in enumerate(fonts[height]) if glyph.source == HAND_DRAWN]
        listed = " ".join(f"{code:02X}h {cp437.char_of(code)}" for code in codes)
        print(f"8x{height}: {len(codes)} hand-drawn: {listed}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument(
        "--check",
        action="store_true",
        help="regenerate in memory and report whether the committed file is current",
    )
    parser.add_argument("--output", type=pathlib.Path, default=OUTPUT, help="C++ file to write")
    parser.add_argument(
        "--console-fonts",
        type=pathlib.Path,
        default=CONSOLE_FONT_DIR,
        help="folder holding Uni2-VGA8/14/16.psf.gz",
    )
    parser.add_argument(
        "--show", type=_parse_codes, metavar="CODES", help="draw glyphs, e.g. 01-06,C9,DB"
    )
    parser.add_argument("--list", action="store_true", help="list the hand-drawn glyphs")
    args = parser.parse_args(argv)

    try:
        fonts = build_all(args.console_fonts)
    except (OSError, ValueError, FontError) as error:
        print(f"fontgen: {error}", file=sys.stderr)
        return 2

    if args.show:
        show(fonts, args.show)
    if args.list:
        list_hand_drawn(fonts)
    if args.show or args.list:
        return 0

    source = emit_cpp.render(fonts)
    try:
        current = args.output.read_text(encoding="utf-8")
    except FileNotFoundError:
        current = None
    if args.check:
        if current == source:
            print(f"{args.output} is current")
            return 0
        state = "missing" if current is None else "stale"
        print(f"{args.output} is {state}: run python3 tools/fontgen/fontgen.py", file=sys.stderr)
        return 1
    if current != source:
        args.output.write_text(source, encoding="utf-8")
        print(f"wrote {args.output}")
    else:
        print(f"{args.output} was already current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
