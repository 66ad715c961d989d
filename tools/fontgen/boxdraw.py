# SPDX-License-Identifier: MIT
"""The shade, line and block characters B0h-DFh, drawn from their geometry at any height.

Lines join at the cell edges, so neighbouring cells form unbroken frames:
- A vertical single line is two pixels wide (columns 3-4, the middle of the 8-pixel cell); a
  double line is two such lines with a one-pixel gap (columns 2-3 and 5-6).
- A horizontal single line is one pixel high, on row height/2 - 1; a double line is two rows
  with a one-pixel gap around it (rows height/2 - 2 and height/2).
Every arm runs from its cell edge into the junction. Where a single line meets a double one,
it crosses the double line when it continues on the far side and otherwise closes off the
double line's end; double lines meeting double lines turn their corners.
"""

FIRST, LAST = 0xB0, 0xDF
WIDTH = 8

NONE, SINGLE, DOUBLE = 0, 1, 2
_S, _D = SINGLE, DOUBLE

# code: (up, down, left, right), each NONE, SINGLE or DOUBLE.
LINES = {
    0xB3: (_S, _S, 0, 0),  # │
    0xB4: (_S, _S, _S, 0),  # ┤
    0xB5: (_S, _S, _D, 0),  # ╡
    0xB6: (_D, _D, _S, 0),  # ╢
    0xB7: (0, _D, _S, 0),  # ╖
    0xB8: (0, _S, _D, 0),  # ╕
    0xB9: (_D, _D, _D, 0),  # ╣
    0xBA: (_D, _D, 0, 0),  # ║
    0xBB: (0, _D, _D, 0),  # ╗
    0xBC: (_D, 0, _D, 0),  # ╝
    0xBD: (_D, 0, _S, 0),  # ╜
    0xBE: (_S, 0, _D, 0),  # ╛
    0xBF: (0, _S, _S, 0),  # ┐
    0xC0: (_S, 0, 0, _S),  # └
    0xC1: (_S, 0, _S, _S),  # ┴
    0xC2: (0, _S, _S, _S),  # ┬
    0xC3: (_S, _S, 0, _S),  # ├
    0xC4: (0, 0, _S, _S),  # ─
    0xC5: (_S, _S, _S, _S),  # ┼
    0xC6: (_S, _S, 0, _D),  # ╞
    0xC7: (_D, _D, 0, _S),  # ╟
    0xC8: (_D, 0, 0, _D),  # ╚
    0xC9: (0, _D, 0, _D),  # ╔
    0xCA: (_D, 0, _D, _D),  # ╩
    0xCB: (0, _D, _D, _D),  # ╦
    0xCC: (_D, _D, 0, _D),  # ╠
    0xCD: (0, 0, _D, _D),  # ═
    0xCE: (_D, _D, _D, _D),  # ╬
    0xCF: (_S, 0, _D, _D),  # ╧
    0xD0: (_D, 0, _S, _S),  # ╨
    0xD1: (0, _S, _D, _D),  # ╤
    0xD2: (0, _D, _S, _S),  # ╥
    0xD3: (_D, 0, 0, _S),  # ╙
    0xD4: (_S, 0, 0, _D),  # ╘
    0xD5: (0, _S, 0, _D),  # ╒
    0xD6: (0, _D, 0, _S),  # ╓
    0xD7: (_D, _D, _S, _S),  # ╫
    0xD8: (_S, _S, _D, _D),  # ╪
    0xD9: (_S, 0, _S, 0),  # ┘
    0xDA: (0, _S, 0, _S),  # ┌
}

# Columns of the vertical strokes: the single line, and the left and right line of a double.
_V_SINGLE = (3, 4)
_V_LEFT = (2, 3)
_V_RIGHT = (5, 6)


class _Canvas:
    def __init__(self, height):
        self.height = height
        self.pixels = [[False] * WIDTH for _ in range(height)]

    def fill(self, rows, cols):
        """Sets the rectangle of inclusive ranges rows=(first, last), cols=(first, last)."""
        for row in range(rows[0], rows[1] + 1):
            for col in range(cols[0], cols[1] + 1):
                self.pixels[row][col] = True

    def to_bytes(self):
        return [sum(0x80 >> col for col in range(WIDTH) if row[col]) for row in self.pixels]


def _rows_of_horizontal(height):
    """(single row, double top row, double bottom row)."""
    middle = height // 2 - 1
    return middle, middle - 1, middle + 1


def _draw_line(height, up, down, left, right):
    canvas = _Canvas(height)
    last_row, last_col = height - 1, WIDTH - 1
    single_row, top_row, bottom_row = _rows_of_horizontal(height)
    vertical = max(up, down)
    horizontal = max(left, right)
    vertical_through = bool(up and down)
    horizontal_through = bool(left and right)

    # Vertical arms: each stroke runs from the top (or bottom) edge to the row where it stops.
    if vertical == SINGLE:
        if horizontal == DOUBLE and horizontal_through and not vertical_through:
            up_end, down_start = top_row, bottom_row  # touches the near line only
        elif horizontal == DOUBLE:
            up_end, down_start = bottom_row, top_row  # closes off both lines' ends
        else:
            up_end, down_start = single_row, single_row
        if up:
            canvas.fill((0, up_end), _V_SINGLE)
        if down:
            canvas.fill((down_start, last_row), _V_SINGLE)
    elif vertical == DOUBLE:
        for cols, side_arm in ((_V_LEFT, left), (_V_RIGHT, right)):
            if horizontal == DOUBLE and side_arm:
                up_end, down_start = top_row, bottom_row  # inner corner
            elif horizontal == DOUBLE:
                up_end, down_start = bottom_row, top_row  # outer corner or straight on
            else:
                up_end, down_start = single_row, single_row
            if up:
                canvas.fill((0, up_end), cols)
            if down:
                canvas.fill((down_start, last_row), cols)

    # Horizontal arms: each stroke runs from the left (or right) edge to the column where it stops.
    if horizontal == SINGLE:
        if vertical == DOUBLE and vertical_through and not horizontal_through:
            left_end, right_start = _V_LEFT[1], _V_RIGHT[0]  # touches the near line only
        elif vertical == DOUBLE:
            left_end, right_start = _V_RIGHT[1], _V_LEFT[0]  # closes off both lines' ends
        else:
            left_end, right_start = _V_SINGLE[1], _V_SINGLE[0]
        if left:
            canvas.fill((single_row, single_row), (0, left_end))
        if right:
            canvas.fill((single_row, single_row), (right_start, last_col))
    elif horizontal == DOUBLE:
        for row, side_arm in ((top_row, up), (bottom_row, down)):
            if vertical == DOUBLE and side_arm:
                left_end, right_start = _V_LEFT[1], _V_RIGHT[0]  # inner corner
            elif vertical == DOUBLE:
                left_end, right_start = _V_RIGHT[1], _V_LEFT[0]  # outer corner or straight on
            else:
                left_end, right_start = _V_SINGLE[1], _V_SINGLE[0]
            if left:
                canvas.fill((row, row), (0, left_end))
            if right:
                canvas.fill((row, row), (right_start, last_col))
    return canvas.to_bytes()


def _shade(height, code):
    """Dither patterns that tile seamlessly: 25 %, 50 % and 75 % of the pixels set."""
    light = (0x88, 0x22)  # #...#... / ..#...#.
    medium = (0xAA, 0x55)  # #.#.#.#. / .#.#.#.#
    pattern = {0xB0: light, 0xB1: medium, 0xB2: tuple(0xFF ^ b for b in light)}[code]
    return [pattern[row % 2] for row in range(height)]


def _block(height, code):
    half = height // 2
    if code == 0xDB:
        return [0xFF] * height
    if code == 0xDC:
        return [0x00] * half + [0xFF] * (height - half)
    if code == 0xDD:
        return [0xF0] * height
    if code == 0xDE:
        return [0x0F] * height
    if code == 0xDF:
        return [0xFF] * half + [0x00] * (height - half)
    raise KeyError(code)


def draw(height):
    """All glyphs B0h-DFh for `height`-row cells: {code: [row bytes]}."""
    if height % 2 or height < 6:
        raise ValueError("the drawn characters need an even cell height of at least 6")
    glyphs = {}
    for code in range(FIRST, LAST + 1):
        if code in LINES:
            glyphs[code] = _draw_line(height, *LINES[code])
        elif code <= 0xB2:
            glyphs[code] = _shade(height, code)
        else:
            glyphs[code] = _block(height, code)
    return glyphs
