"""Makes the README's page of charts from the PDFs of examples/charts.vbs: each chart cut out of its page, by where its
title stands, and six of them set two to a row.

usage: charts_picture.py OUT_FOLDER PICTURE.png
"""
import re
import struct
import subprocess
import sys
import zlib
from pathlib import Path

RESOLUTION = 60  # pixels to the inch of the picture
POINTS = 72
# The charts of the example, by their titles' first words: the PDF, its page and the chart's height in inches. Each is
# six inches wide, its title centred at its top.
CHARTS = [
    ("charts.pdf", 1, "Regional", 3.0),
    ("charts_by_year.pdf", 1, "Stacked", 3.0),
    ("charts_by_year.pdf", 1, "Monthly", 3.0),
    ("charts.pdf", 1, "Shares", 3.0),
    ("charts_by_year.pdf", 2, "Risers", 3.0),
    ("charts.pdf", 2, "Order", 3.0),
]
WIDTH_INCHES = 6.0


def title_box(pdf, page, word):
    words = subprocess.run(["pdftotext", "-bbox", "-f", str(page), "-l", str(page), str(pdf), "-"],
                           capture_output=True, text=True, check=True).stdout
    found = [([float(match[i]) for i in range(1, 5)], match[5]) for match in
             re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', words)]
    for box, text in found:
        if text == word:
            # The whole title: the words of its line.
            line = [other for other, _ in found if abs(other[1] - box[1]) < 0.5]
            return [min(b[0] for b in line), box[1], max(b[2] for b in line), box[3]]
    sys.exit(f"There is no chart titled {word}... on page {page} of {pdf}.")


def read_ppm(data):
    parts = data.split(maxsplit=4)
    assert parts[0] == b"P6"
    width, height = int(parts[1]), int(parts[2])
    pixels = parts[4][: width * height * 3]
    return width, height, pixels


def cut(pdf, page, word, height_inches):
    x_min, y_min, x_max, _ = title_box(pdf, page, word)
    # The title is centred on the chart's width, a few points below its top.
    centre = (x_min + x_max) / 2
    left = max(0, int((centre - WIDTH_INCHES * POINTS / 2) * RESOLUTION / POINTS))
    top = max(0, int((y_min - 8) * RESOLUTION / POINTS))
    width, height = int(WIDTH_INCHES * RESOLUTION), int((height_inches * POINTS + 4) * RESOLUTION / POINTS)
    ppm = subprocess.run(["pdftoppm", "-r", str(RESOLUTION), "-f", str(page), "-l", str(page), "-x", str(left), "-y",
                          str(top), "-W", str(width), "-H", str(height), str(pdf)],
                         capture_output=True, check=True).stdout
    return read_ppm(ppm)


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + row for row in rows)
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder, picture = Path(sys.argv[1]), sys.argv[2]
    pictures = [cut(folder / pdf, page, word, inches) for pdf, page, word, inches in CHARTS]
    cell_width = max(p[0] for p in pictures)
    cell_height = max(p[1] for p in pictures)
    columns = 2
    rows = []
    for first in range(0, len(pictures), columns):
        row_of = pictures[first:first + columns]
        for y in range(cell_height):
            line = b""
            for width, height, pixels in row_of:
                part = pixels[y * width * 3:(y + 1) * width * 3] if y < height else b""
                line += part + b"\xff" * (cell_width * 3 - len(part))
            rows.append(line + b"\xff" * (cell_width * 3 * (columns - len(row_of))))
    write_png(picture, cell_width * columns, len(rows), rows)


main()
