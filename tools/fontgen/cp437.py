# SPDX-License-Identifier: MIT
"""Code page 437 as Unicode: the character each of the 256 codes stands for on a PC screen."""

# Sixteen codes per row. 00h draws nothing (None); 01h-1Fh and 7Fh are the PC's graphic
# symbols rather than control codes; FFh is a no-break space.
_ROWS = (
    "\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼",  # 00h
    "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  # 10h
    " !\"#$%&'()*+,-./",  # 20h
    "0123456789:;<=>?",  # 30h
    "@ABCDEFGHIJKLMNO",  # 40h
    "PQRSTUVWXYZ[\\]^_",  # 50h
    "`abcdefghijklmno",  # 60h
    "pqrstuvwxyz{|}~⌂",  # 70h
    "ÇüéâäàåçêëèïîìÄÅ",  # 80h
    "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  # 90h
    "áíóúñÑªº¿⌐¬½¼¡«»",  # A0h
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",  # B0h
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",  # C0h
    "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  # D0h
    "αßΓπΣσµτΦΘΩδ∞φε∩",  # E0h
    "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0",  # F0h
)

TO_UNICODE = tuple(None if ch == "\0" else ord(ch) for ch in "".join(_ROWS))
assert len(TO_UNICODE) == 256, "code page 437 has 256 codes"


def char_of(code):
    """The character code `code` stands for, or None for 00h."""
    point = TO_UNICODE[code]
    return None if point is None else chr(point)
