"""Checks the chart that scripts/charts-example wrote against the database it was made from.
usage: check_charts.py FOLDER
The chart stands below its title, "Regional sales": a bar for each region, the regions named in its legend, and
the value axis beside them, whose steps are evenly spaced and run from 0 to at least the largest sum. Each
bar's height is read from the page drawn at 288 dots an inch and measured
against the axis's steps: it must be the sum of its region's amounts that SQL's GROUP BY gives, within three dots
(the chart's picture keeps whole pixels of a screen, three dots each, at the bar's top and at its base), the regions
in SQL's order. Below it, under "Shares by region", a pie whose slices and legend show each region's
share of the whole to one decimal, as SQL's sums give it: every share twice, the legend's beside its region's name.
qpdf must find nothing wrong with the PDF.
"""
from decimal import ROUND_HALF_UP, Decimal, InvalidOperation
import html
import re
import sqlite3
import subprocess
import sys
from pathlib import Path

TITLE = "Regional"


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def cents(value):
    # The report takes a value to 15 significant digits and rounds it half away from zero.
    return Decimal(format(value, ".15g")).quantize(Decimal("0.01"), ROUND_HALF_UP)


def number(text):
    try:
        return Decimal(text.replace(",", ""))
    except InvalidOperation:
        return None


def words_of(pdf):
    boxes = subprocess.run(["pdftotext", "-bbox", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    return [(float(x0), float(y0), float(x1), float(y1), html.unescape(word)) for x0, y0, x1, y1, word in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', boxes)]


DOTS_PER_INCH = 288
DOT = 72 / DOTS_PER_INCH


def bar_heights(pdf, left, right, base):
    """The rows of the tops of the coloured bars that stand near the line at base, left to right between left and
    right, and the rows where the gridlines and the base line begin, read from the first page drawn in colour."""
    picture = subprocess.run(["pdftoppm", "-r", str(DOTS_PER_INCH), "-f", "1", "-l", "1", str(pdf)],
                             capture_output=True, check=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
    width, start = int(header.group(1)), header.end()

    def colour(x, y):
        at = start + 3 * (y * width + x)
        return tuple(picture[at:at + 3])

    def coloured(x, y):
        return max(colour(x, y)) - min(colour(x, y)) > 40

    # A row a few dots above the base crosses every bar; bars side by side part where the colour changes.
    row = int(base / DOT) - 4
    runs, x = [], int(left / DOT)
    while x < int(right / DOT):
        if coloured(x, row):
            begin, first = x, colour(x, row)
            while coloured(x, row) and max(abs(a - b) for a, b in zip(colour(x, row), first)) < 30:
                x += 1
            if x - begin > 4:
                runs.append((begin, x))
            continue
        x += 1
    heights = []
    for begin, end in runs:
        middle = (begin + end) // 2
        y = row
        while y > 0 and colour(middle, y - 1) == colour(middle, row):
            y -= 1
        # The dot above the top is the bar's in part: as far as its colour has gone from white to the bar's.
        bar, edge = colour(middle, row), colour(middle, y - 1)
        share = max((255 - e) / (255 - b) for b, e in zip(bar, edge) if b < 200)
        heights.append(y - min(max(share, 0.0), 1.0))
    # The gridlines and the base line, where a column right of the last bar crosses something not white.
    beyond = runs[-1][1] + 8 if runs else int(left / DOT)
    lines, y = [], 0
    while y < len(picture) // (3 * width) - 1:
        y += 1
        if min(colour(beyond, y)) < 250:
            # A line's middle, each of its dots weighed by how dark it is.
            weights = {}
            while min(colour(beyond, y)) < 250:
                weights[y] = 255 - min(colour(beyond, y))
                y += 1
            lines.append(sum(row * weight for row, weight in weights.items()) / sum(weights.values()) + 0.5)
    return heights, lines


def main(folder):
    folder = Path(folder)
    pdf = folder / "charts.pdf"
    qpdf = subprocess.run(["qpdf", "--check", str(pdf)], capture_output=True, text=True)
    if qpdf.returncode != 0:
        fail(f"qpdf finds the PDF damaged:\n{qpdf.stdout}{qpdf.stderr}")
    connection = sqlite3.connect(folder / "sales.db")
    expected = [(region, cents(total)) for region, total in
                connection.execute("SELECT Region, sum(Amount) FROM Orders GROUP BY Region ORDER BY Region")]

    words = words_of(pdf)
    titles = [word for word in words if word[4] == TITLE]
    if len(titles) != 1:
        fail(f"the PDF shows the chart's title {len(titles)} times, not once")
    top = titles[0][3]
    # The bar chart ends where the pie's title begins.
    bottom = min((word[1] for word in words if word[4] == "Shares" and word[1] > top), default=float("inf"))
    chart = [word for word in words if top <= word[1] < bottom]

    # The legend names the regions, top to bottom, in SQL's order, to the right of the plot.
    names = sorted((word for word in chart if word[4] in dict(expected)), key=lambda word: word[1])
    if [word[4] for word in names] != [region for region, _ in expected]:
        fail(f"the chart's legend reads {[word[4] for word in names]}, not {[region for region, _ in expected]}")
    legend = min(word[0] for word in names)

    # The value axis: numbers that end in one column at the plot's left; the others are the bars' values, each its
    # region's sum to the unit, left to right in SQL's order.
    numbers = [word for word in chart if number(word[4]) is not None and word[2] < legend]
    right = min((word[2] for word in numbers), default=0)
    axis = [word for word in numbers if abs(word[2] - right) <= 1.0]
    if len(axis) < 3:
        fail(f"the value axis shows {len(axis)} steps")
    labels = [number(word[4]) for word in sorted((word for word in numbers if word not in axis), key=lambda w: w[0])]
    sums = [total.quantize(Decimal("1"), ROUND_HALF_UP) for _, total in expected]
    if labels != sums:
        fail(f"the bars' values read {labels}; SQL gives {sums}")
    steps = sorted(((word[1] + word[3]) / 2, number(word[4])) for word in axis)
    values = [value for _, value in steps]
    differences = {values[i] - values[i + 1] for i in range(len(values) - 1)}
    if len(differences) != 1 or differences.pop() <= 0:
        fail(f"the value axis's steps, top to bottom, are not evenly spaced downward: {values}")
    gaps = [steps[i + 1][0] - steps[i][0] for i in range(len(steps) - 1)]
    if max(gaps) - min(gaps) > 1.0:
        fail(f"the value axis's steps lie {gaps} points apart, not evenly")
    largest = max(total for _, total in expected)
    if values[-1] != 0 or values[0] < largest:
        fail(f"the value axis runs from {values[-1]} to {values[0]}, which does not hold 0 to {largest}")

    # The bars, left to right, between the axis and the legend, measured against the axis's lowest and highest steps.
    # Each step's line is the gridline nearest its figure's middle.
    (zero_y, zero), (top_y, top) = steps[-1], steps[0]
    tops, lines = bar_heights(pdf, right, legend, zero_y)
    if len(tops) != len(expected):
        fail(f"the chart draws {len(tops)} bars for {len(expected)} regions")
    zero_row = min(lines, key=lambda row: abs(row * DOT - zero_y))
    top_row = min(lines, key=lambda row: abs(row * DOT - top_y))
    units_per_dot = float(top - zero) / (zero_row - top_row)
    for (region, total), row in zip(expected, tops):
        shown = (zero_row - row) * units_per_dot
        if abs(shown - float(total)) > 3 * units_per_dot:
            fail(f"the bar of {region} stands for {shown:.0f}; SQL gives {total}")
    check_pie(words, expected)
    print(f"The chart's {len(expected)} bars, their names, values and the value axis, and the pie's shares, agree "
          "with the database.")


def check_pie(words, expected):
    titles = [word for word in words if word[4] == "Shares"]
    if len(titles) != 1:
        fail(f"the PDF shows the pie's title {len(titles)} times, not once")
    below = [word for word in words if word[1] >= titles[0][3]]
    whole = sum(total for _, total in expected)
    shares = {region: (total * 100 / whole).quantize(Decimal("0.1"), ROUND_HALF_UP) for region, total in expected}
    shown = sorted(word[4] for word in below if re.fullmatch(r"\d+\.\d%", word[4]))
    wanted = sorted(f"{share}%" for share in shares.values() for _ in range(2))
    if shown != wanted:
        fail(f"the pie shows the shares {shown}; SQL gives {wanted}, each on a slice and in the legend")
    # The legend: each region's name, its share just right of it on the same line.
    for region, share in shares.items():
        names = [word for word in below if word[4] == region]
        if not any(other[4] == f"{share}%" and abs(other[1] - name[1]) < 1 and 0 < other[0] - name[2] < 12
                   for name in names for other in below):
            fail(f"the pie's legend does not show {region} with its share {share}%")


if __name__ == "__main__":
    main(sys.argv[1])
