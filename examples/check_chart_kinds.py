"""Checks the pages of every chart kind that scripts/charts-example wrote with examples/chart_kinds.vbs.
usage: check_chart_kinds.py FOLDER
chart_kinds.pdf must show the title of each kind that shows the regions by year, chart_kinds_orders.pdf that of each
kind whose values come in sets, each title the kind's name and its number as a script chooses it; qpdf must find
nothing wrong with either PDF, and pdfimages no picture in it: every chart is drawn as shapes and text. The bubbles of
the customers must stand where SQL's totals of their quantities and amounts put them, each as large as its count of
orders: the areas of two bubbles are in the ratio of their counts.
"""
import math
import sqlite3
import sys
from pathlib import Path

from check_charts import check_whole, fail, filled_shapes, pages_of

KINDS = {
    "chart_kinds.pdf": {
        0: "Bars side by side", 1: "Stacked bars", 2: "Percent bars", 3: "Bars side by side, 3D look",
        4: "Stacked bars, 3D look", 5: "Percent bars, 3D look", 10: "Lines", 11: "Stacked lines", 12: "Percent lines",
        13: "Lines with markers", 14: "Stacked lines with markers", 15: "Percent lines with markers",
        21: "Stacked areas", 22: "Percent areas", 24: "Stacked areas, 3D look", 25: "Percent areas, 3D look",
        30: "Pie", 31: "Pie, 3D look", 32: "Pies", 33: "Proportional pies", 40: "Doughnut", 41: "Doughnuts",
        42: "Proportional doughnuts", 50: "3D risers", 51: "3D pyramids", 52: "3D octagons", 53: "3D cut corners",
        60: "3D surface", 61: "3D surface with sides", 62: "3D honeycomb surface", 80: "Radar", 81: "Stacked radar",
    },
    "chart_kinds_orders.pdf": {
        70: "XY scatter", 90: "Bubbles", 100: "High-low", 104: "High-low-open-close",
    },
}


def fits_a_line(xs, ys):
    """How far, at most, the points (x, y) lie from the straight line nearest to them, as a share of the spread of
    the y values."""
    n, mx, my = len(xs), sum(xs) / len(xs), sum(ys) / len(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return max(abs(my + slope * (x - mx) - y) for x, y in zip(xs, ys)) / (max(ys) - min(ys)), slope


def check_bubble_sizes(folder):
    """A bubble for each customer: across by the sum of its quantities, up by the sum of its amounts, its area by its
    count of orders. The bubbles are taken in the order of their centres across, the customers in the order of their
    quantities; both placements must fall on straight lines rising with the totals, and each bubble's radius squared,
    against the largest's, must be its count against the largest count, within the page's rounding of the outline to
    its device's units."""
    connection = sqlite3.connect(Path(folder) / "sales.db")
    customers = connection.execute(
        "SELECT Customer, sum(Quantity), sum(Amount), count(OrderId) FROM Orders GROUP BY Customer "
        "ORDER BY sum(Quantity)").fetchall()
    bubbles = []
    for _, corners in filled_shapes(Path(folder) / "chart_kinds_orders.pdf", "Bubbles (90)", curves=True):
        xs, ys = [x for x, _ in corners], [y for _, y in corners]
        bubbles.append(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2, (max(xs) - min(xs)) / 4 + (max(ys) - min(ys)) / 4))
    if len(bubbles) != len(customers):
        fail(f"the bubble chart draws {len(bubbles)} bubbles for {len(customers)} customers")
    bubbles.sort()
    for name, values, placed in (("quantities", [c[1] for c in customers], [b[0] for b in bubbles]),
                                 ("amounts", [float(c[2]) for c in customers], [b[1] for b in bubbles])):
        off, slope = fits_a_line(values, placed)
        if off > 0.01 or slope <= 0:
            fail(f"the bubbles do not stand by their customers' {name}: {off:.1%} off a line")
    most_count, most_radius = max(c[3] for c in customers), max(b[2] for b in bubbles)
    for (customer, _, _, count), (_, _, radius) in zip(customers, bubbles):
        expected = most_radius * math.sqrt(count / most_count)
        if abs(radius - expected) > 0.5:
            fail(f"{customer}'s bubble has a radius of {radius:.2f} points, not {expected:.2f} for {count} of "
                 f"{most_count} orders")
    print(f"chart_kinds_orders.pdf: the {len(bubbles)} customers' bubbles where and as large as SQL says")


def main(folder):
    for name, kinds in KINDS.items():
        pdf = Path(folder) / name
        check_whole(pdf)
        # Each page's words in reading order, one space apart, so that a title stands as one run of words.
        text = " ".join(" ".join(word[4] for word in page) for page in pages_of(pdf))
        missing = [f"{title} ({kind})" for kind, title in kinds.items() if f" {title} ({kind}) " not in f" {text} "]
        if missing:
            fail(f"{name} does not show the titles {missing}")
        print(f"{name}: the {len(kinds)} kinds' titles, no picture")
    check_bubble_sizes(folder)


if __name__ == "__main__":
    main(sys.argv[1])
