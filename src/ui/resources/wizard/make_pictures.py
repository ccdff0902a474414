#!/usr/bin/env python3
"""Draws the report wizard's and the gallery's pictures and writes them as BMP files beside this script.

The pictures are schematic: a style's preview is a small page with its title, group headings and rows in that style's
look; an expert's picture shows what it makes; a header picture names its page's subject. Run it again after a change
and commit the BMP files with it.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
LIGHT = (192, 192, 192)
PALE = (232, 232, 232)
DESK = (212, 208, 200)
NAVY = (0, 0, 128)
BLUE = (0, 64, 192)
RED = (192, 0, 0)
MAROON = (128, 0, 0)
TEAL = (0, 128, 128)
GREEN = (0, 128, 0)
YELLOW = (240, 200, 0)
ORANGE = (232, 120, 0)


class Canvas:
    def __init__(self, width, height, background=WHITE):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def fill(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.pixels[y]
            for x in range(max(left, 0), min(right, self.width)):
                row[x] = colour

    def frame(self, left, top, right, bottom, colour, thickness=1):
        self.fill(left, top, right, top + thickness, colour)
        self.fill(left, bottom - thickness, right, bottom, colour)
        self.fill(left, top, left + thickness, bottom, colour)
        self.fill(right - thickness, top, right, bottom, colour)

    def line(self, x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            if 0 <= x < self.width and 0 <= y < self.height:
                self.pixels[y][x] = colour

    def disc(self, cx, cy, radius, colour):
        for y in range(cy - radius, cy + radius + 1):
            for x in range(cx - radius, cx + radius + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and 0 <= x < self.width and 0 <= y < self.height:
                    self.pixels[y][x] = colour

    def text(self, left, top, width, colour, height=2):
        """A line of text, drawn as words: bars with gaps."""
        x, word = left, 0
        while x < left + width:
            length = (7, 4, 9, 5, 6)[word % 5] * max(height // 2, 1) + 2
            self.fill(x, top, min(x + length, left + width), top + height, colour)
            x += length + max(height, 2)
            word += 1

    def write(self, name):
        colours = sorted({colour for row in self.pixels for colour in row})
        bits = 4 if len(colours) <= 16 else 8
        if len(colours) > 256:
            raise ValueError(f"{name}: too many colours")
        index = {colour: at for at, colour in enumerate(colours)}
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in colours)
        palette += b"\0" * (4 * (1 << bits) - len(palette))
        stride = ((self.width * bits + 31) // 32) * 4
        rows = []
        for row in reversed(self.pixels):
            values = [index[colour] for colour in row]
            if bits == 4:
                values += [0] * (len(values) % 2)
                data = bytes((values[i] << 4) | values[i + 1] for i in range(0, len(values), 2))
            else:
                data = bytes(values)
            rows.append(data + b"\0" * (stride - len(data)))
        image = b"".join(rows)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, bits, 0, len(image), 2835, 2835,
                           1 << bits, 0)
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(header + info + palette + image)


# The report styles, in their number order: how each draws its title, its group headings and its rows.
STYLES = [
    dict(name="standard"),
    dict(name="leading-break", rule_before=BLACK),
    dict(name="trailing-break", trailing=True),
    dict(name="table", table=BLACK),
    dict(name="drop-table", table=GREY, shadow=True),
    dict(name="executive-leading", title_band=NAVY, heading=NAVY, rule_before=NAVY),
    dict(name="executive-trailing", title_band=NAVY, heading=NAVY, trailing=True),
    dict(name="shading", shading=PALE, heading_fill=LIGHT),
    dict(name="red-blue-border", border=RED, heading=BLUE),
    dict(name="maroon-teal-box", title_box=MAROON, heading_box=TEAL, heading=TEAL),
]


def style_preview(style):
    c = Canvas(272, 272, DESK)
    c.fill(20, 12, 252, 262, WHITE)
    c.frame(20, 12, 252, 262, GREY)
    left, right = 32, 240
    if "border" in style:
        c.frame(26, 18, 246, 256, style["border"], 3)
    title = WHITE if "title_band" in style else BLACK
    if "title_band" in style:
        c.fill(left - 4, 22, right + 4, 44, style["title_band"])
    if "title_box" in style:
        c.frame(left - 4, 22, right + 4, 44, style["title_box"], 2)
        title = style["title_box"]
    c.text(left + 40, 28, 128, title, 8)
    heading = style.get("heading", BLACK)
    y = 56
    for group in range(2):
        if style.get("rule_before"):
            c.fill(left, y, right, y + 2, style["rule_before"])
            y += 6
        if not style.get("trailing"):
            if "heading_fill" in style:
                c.fill(left, y - 2, right, y + 10, style["heading_fill"])
            if "heading_box" in style:
                c.frame(left, y - 3, right, y + 11, style["heading_box"], 2)
            c.text(left + 4, y + 1, 72, heading, 6)
            y += 16
        top = y
        for row in range(5):
            if "shading" in style and row % 2 == 0:
                c.fill(left, y - 2, right, y + 8, style["shading"])
            for column, width in ((left + 4, 60), (left + 76, 60), (left + 152, 48)):
                c.text(column, y + 1, width, BLACK, 3)
            y += 12
        if "table" in style:
            if style.get("shadow"):
                c.fill(left + 3, y - 2, right + 3, y + 1, GREY)
                c.fill(right, top - 1, right + 3, y + 1, GREY)
            c.frame(left, top - 3, right, y - 1, style["table"])
            for x in (left + 72, left + 148):
                c.fill(x, top - 3, x + 1, y - 1, style["table"])
            for row in range(1, 5):
                c.fill(left, top - 3 + row * 12, right, top - 2 + row * 12, LIGHT)
        if style.get("trailing"):
            c.text(left + 4, y + 1, 72, heading, 6)
            y += 10
            c.fill(left, y, right, y + 2, heading)
            y += 6
        c.fill(left + 152, y, left + 204, y + 1, BLACK)
        c.text(left + 152, y + 4, 40, BLACK, 4)
        y += 18
    return c


# The grid styles by id: the fill of the headings, of the totals and the lines between the cells.
GRID_STYLES = {
    0: (WHITE, WHITE, BLACK),
    1: ((64, 112, 208), (200, 216, 240), (32, 64, 160)),
    2: ((64, 48, 144), (208, 200, 240), (40, 32, 112)),
    3: ((48, 96, 160), (216, 228, 244), (96, 128, 176)),
    4: ((0, 128, 128), (200, 232, 232), (0, 96, 96)),
    5: ((200, 152, 32), (248, 232, 184), (144, 104, 16)),
    6: ((184, 88, 56), (240, 212, 196), (128, 56, 32)),
    7: ((96, 96, 96), (216, 216, 216), (64, 64, 64)),
    8: ((136, 152, 128), (220, 228, 216), (96, 112, 88)),
    9: ((112, 128, 104), (236, 240, 232), (136, 152, 128)),
    10: ((152, 136, 112), (232, 224, 208), (112, 96, 72)),
    11: ((144, 104, 64), (240, 224, 200), (112, 72, 40)),
    12: ((216, 168, 48), (248, 236, 200), (168, 120, 24)),
    13: ((176, 152, 40), (240, 232, 176), (128, 104, 16)),
    14: ((80, 160, 208), (224, 240, 248), (48, 120, 168)),
    15: ((128, 80, 160), (232, 216, 240), (96, 48, 128)),
    16: ((48, 72, 120), (200, 212, 232), (24, 40, 80)),
    17: ((232, 120, 0), (252, 224, 192), (232, 120, 0)),
}


def grid_preview(heading, total, lines):
    c = Canvas(120, 90, WHITE)
    columns = [2, 38, 65, 92, 118]
    rows = [2, 18, 34, 50, 66, 86]
    for r in range(len(rows) - 1):
        for k in range(len(columns) - 1):
            fill = WHITE
            if r == 0 or k == 0:
                fill = heading
            elif r == len(rows) - 2 or k == len(columns) - 2:
                fill = total
            c.fill(columns[k], rows[r], columns[k + 1], rows[r + 1], fill)
            text = WHITE if fill == heading and heading != WHITE else BLACK
            if r or k:
                c.text(columns[k + 1] - 20, rows[r] + 7, 16, text, 2)
    for x in columns:
        c.fill(x, rows[0], x + 1, rows[-1], lines)
    for y in rows:
        c.fill(columns[0], y, columns[-1] + 1, y + 1, lines)
    return c


def gallery_page():
    c = Canvas(192, 112, DESK)
    c.fill(56, 4, 136, 108, WHITE)
    c.frame(56, 4, 136, 108, GREY)
    return c


def gallery_standard():
    c = gallery_page()
    c.text(72, 10, 48, BLACK, 4)
    y = 22
    for _ in range(2):
        c.text(62, y, 30, NAVY, 3)
        y += 7
        for _ in range(4):
            c.text(66, y, 62, GREY, 2)
            y += 5
        c.fill(106, y, 130, y + 1, BLACK)
        y += 10
    return c


def gallery_crosstab():
    c = gallery_page()
    c.text(72, 10, 48, BLACK, 4)
    for r in range(6):
        for k in range(4):
            fill = LIGHT if r == 0 or k == 0 else (PALE if r == 5 or k == 3 else WHITE)
            c.fill(62 + k * 17, 24 + r * 11, 79 + k * 17, 35 + r * 11, fill)
            if r or k:
                c.text(66 + k * 17, 29 + r * 11, 10, BLACK, 2)
    for k in range(5):
        c.fill(62 + k * 17, 24, 63 + k * 17, 90, GREY)
    for r in range(7):
        c.fill(62, 24 + r * 11, 131, 25 + r * 11, GREY)
    return c


def gallery_labels():
    c = gallery_page()
    for r in range(6):
        for k in range(2):
            x, y = 61 + k * 38, 9 + r * 16
            c.frame(x, y, x + 33, y + 13, LIGHT)
            for line in range(3):
                c.text(x + 3, y + 2 + line * 3, 22 - line * 4, BLACK, 2)
    return c


def gallery_import():
    c = Canvas(192, 112, DESK)
    c.fill(10, 14, 74, 98, WHITE)
    c.frame(10, 14, 74, 98, GREY)
    for line in range(12):
        c.text(16, 20 + line * 6, 40 + (line * 7) % 14, GREY, 2)
    for i in range(10):
        c.line(84 + i, 56 - 6 + i if i < 6 else 56 + 6 - (i - 6), 84 + i, 56, BLACK)
    c.fill(80, 54, 90, 58, BLACK)
    for i in range(7):
        c.fill(90 + i, 50 + i, 91 + i, 62 - i, BLACK)
    c.fill(108, 14, 172, 98, WHITE)
    c.frame(108, 14, 172, 98, GREY)
    c.text(122, 20, 36, BLACK, 4)
    for line in range(9):
        c.text(114, 32 + line * 7, 52, BLACK if line % 4 == 0 else GREY, 2)
    return c


def expert_icons():
    """The gallery list's small pictures, 16 pixels each, on white (the list's mask colour)."""
    c = Canvas(64, 16, WHITE)
    # A page with a grouped list.
    c.frame(2, 1, 14, 15, GREY)
    for y, colour in ((3, NAVY), (6, BLACK), (8, BLACK), (10, NAVY), (12, BLACK)):
        c.fill(4, y, 12, y + 1, colour)
    # A cross-tab grid.
    c.fill(17, 2, 31, 5, LIGHT)
    c.fill(17, 2, 20, 14, LIGHT)
    for x in (17, 20, 24, 28, 31):
        c.fill(x, 2, x + 1, 15, GREY)
    for y in (2, 5, 8, 11, 14):
        c.fill(17, y, 32, y + 1, GREY)
    # A sheet of labels.
    for r in range(3):
        for k in range(2):
            c.frame(33 + k * 7, 1 + r * 5, 39 + k * 7, 5 + r * 5, BLUE)
    # A text file turned into a report.
    c.frame(49, 1, 58, 12, GREY)
    for y in (3, 5, 7, 9):
        c.fill(51, y, 56, y + 1, GREY)
    c.fill(54, 8, 63, 15, WHITE)
    c.frame(54, 8, 63, 15, NAVY)
    c.fill(56, 10, 61, 11, NAVY)
    c.fill(56, 12, 61, 13, NAVY)
    return c


def header(draw):
    c = Canvas(32, 32, WHITE)
    draw(c)
    return c


def header_wizard(c):
    c.fill(4, 6, 20, 28, WHITE)
    c.frame(4, 6, 20, 28, GREY)
    for y in (10, 14, 18, 22):
        c.fill(7, y, 17, y + 1, GREY)
    c.line(14, 26, 27, 9, NAVY)
    c.line(15, 26, 28, 9, NAVY)
    for dx, dy in ((0, -4), (0, 4), (-4, 0), (4, 0)):
        c.line(27, 6, 27 + dx, 6 + dy, YELLOW)


def header_data(c):
    c.fill(7, 8, 25, 25, TEAL)
    c.disc(16, 8, 0, TEAL)
    for x in range(7, 25):
        c.pixels[7][x] = (0, 160, 160)
    c.fill(7, 5, 25, 9, (0, 160, 160))
    c.frame(7, 5, 25, 9, (0, 96, 96))
    c.fill(7, 15, 25, 16, (0, 96, 96))
    c.fill(7, 24, 25, 26, (0, 96, 96))


def header_fields(c):
    c.frame(4, 4, 28, 28, GREY)
    for y in (7, 12, 17, 22):
        c.fill(7, y, 11, y + 3, BLUE)
        c.fill(13, y + 1, 25, y + 2, BLACK)


def header_grouping(c):
    c.fill(4, 5, 16, 9, NAVY)
    for y in (12, 17, 22):
        c.fill(8, y - 3, 9, y + 1, GREY)
        c.fill(8, y, 12, y + 1, GREY)
        c.fill(13, y - 1, 27, y + 2, BLACK if y != 22 else BLUE)


def header_summaries(c):
    c.fill(7, 5, 25, 8, NAVY)
    c.line(7, 7, 16, 16, NAVY)
    c.line(8, 7, 17, 16, NAVY)
    c.line(16, 16, 7, 25, NAVY)
    c.line(17, 16, 8, 25, NAVY)
    c.fill(7, 24, 25, 27, NAVY)


def header_group_sort(c):
    for at, height in enumerate((20, 15, 10, 5)):
        c.fill(5 + at * 6, 27 - height, 10 + at * 6, 27, (BLUE, TEAL, GREEN, YELLOW)[at])
    c.fill(3, 27, 29, 28, BLACK)


def header_chart(c):
    for at, (height, colour) in enumerate(((12, BLUE), (20, RED), (8, GREEN), (16, YELLOW))):
        c.fill(5 + at * 6, 27 - height, 10 + at * 6, 27, colour)
    c.fill(3, 27, 29, 28, BLACK)
    c.fill(3, 4, 4, 28, BLACK)


def header_record_filter(c):
    for y in range(5, 17):
        inset = (y - 5)
        c.fill(4 + inset, y, 28 - inset, y + 1, BLUE)
    c.fill(14, 17, 18, 27, BLUE)


def header_grid(c):
    c.fill(4, 4, 28, 10, LIGHT)
    c.fill(4, 4, 11, 28, LIGHT)
    for x in (4, 11, 17, 23, 28):
        c.fill(x, 4, x + 1, 29, GREY)
    for y in (4, 10, 16, 22, 28):
        c.fill(4, y, 29, y + 1, GREY)


def header_labels(c):
    for r in range(3):
        for k in range(2):
            x, y = 4 + k * 13, 4 + r * 9
            c.frame(x, y, x + 11, y + 7, BLUE)
            c.fill(x + 2, y + 2, x + 8, y + 3, BLACK)
            c.fill(x + 2, y + 4, x + 6, y + 5, BLACK)


def header_style(c):
    c.disc(15, 16, 12, (232, 216, 176))
    c.disc(10, 11, 3, RED)
    c.disc(18, 9, 3, BLUE)
    c.disc(23, 16, 3, GREEN)
    c.disc(19, 23, 3, YELLOW)
    c.disc(10, 20, 2, WHITE)


def watermark():
    c = Canvas(164, 314, NAVY)
    for y in range(314):
        shade = 96 + y * 96 // 314
        c.fill(0, y, 164, y + 1, (0, 0, shade - shade % 16))
    c.fill(30, 60, 134, 200, WHITE)
    c.frame(30, 60, 134, 200, GREY)
    c.text(50, 72, 64, BLACK, 6)
    y = 90
    for _ in range(3):
        c.text(40, y, 40, NAVY, 4)
        y += 9
        for _ in range(4):
            c.text(44, y, 80, GREY, 2)
            y += 6
        y += 4
    for at, height in enumerate((30, 50, 20, 40)):
        c.fill(40 + at * 22, 280 - height, 56 + at * 22, 280, (LIGHT, WHITE, LIGHT, WHITE)[at])
    c.fill(34, 280, 130, 282, WHITE)
    return c


def main():
    for number, style in enumerate(STYLES):
        style_preview(style).write(f"style-{number}-{style['name']}.bmp")
    for number, colours in GRID_STYLES.items():
        grid_preview(*colours).write(f"grid-style-{number}.bmp")
    gallery_standard().write("gallery-standard.bmp")
    gallery_crosstab().write("gallery-crosstab.bmp")
    gallery_labels().write("gallery-labels.bmp")
    gallery_import().write("gallery-import.bmp")
    expert_icons().write("gallery-icons.bmp")
    watermark().write("watermark.bmp")
    for name, draw in (("wizard", header_wizard), ("data", header_data), ("fields", header_fields),
                       ("grouping", header_grouping), ("summaries", header_summaries),
                       ("group-sort", header_group_sort), ("chart", header_chart),
                       ("record-filter", header_record_filter), ("grid", header_grid), ("labels", header_labels),
                       ("style", header_style)):
        header(draw).write(f"header-{name}.bmp")


if __name__ == "__main__":
    main()
