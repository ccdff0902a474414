"""Checks the pages of every chart kind that scripts/charts-example wrote with examples/chart_kinds.vbs.
usage: check_chart_kinds.py FOLDER
chart_kinds.pdf must show the title of each kind that shows the regions by year, chart_kinds_orders.pdf that of each
kind whose values come in sets, each title the kind's name and its number as a script chooses it; qpdf must find
nothing wrong with either PDF, and pdfimages no picture in it: every chart is drawn as shapes and text. The bubbles of
the customers must stand where SQL's totals of their quantities and amounts put them, each as large as its count of
orders: the areas of two bubbles are in the ratio of their counts.
No two words of a page of these PDFs, nor of charts.pdf, charts_by_year.pdf and charts_by_country.pdf, may overlap:
two word boxes that cover each other by more than a point across and a point up and down are a text drawn over
another. The check of that is first seen to fail on a page made with two words drawn over each other.
"""
import math
import sqlite3
import sys
import tempfile
from pathlib import Path

from check_charts import check_whole, fail, failure_of, filled_shapes, pages_of

CHART_PDFS = ["charts.pdf", "charts_by_year.pdf", "charts_by_country.pdf", "chart_kinds.pdf", "chart_kinds_orders.pdf"]
# How far two words' boxes may cover each other, in points, both across and up and down: the boxes of the lines of one
# text or of neighbouring words touch, and the page rounds their places.
OVERLAP = 1.0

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


def overlapping_words(page):
    """The pairs of words of a page whose boxes cover each other by more than OVERLAP both ways."""
    found = []
    for i, a in enumerate(page):
        for b in page[i + 1:]:
            across = min(a[2], b[2]) - max(a[0], b[0])
            down = min(a[3], b[3]) - max(a[1], b[1])
            if across > OVERLAP and down > OVERLAP:
                found.append((a, b))
    return found


def check_words_apart(pdf):
    """Fails when any page of the PDF draws a word over another."""
    pairs = [(number, a, b) for number, page in enumerate(pages_of(pdf), 1) for a, b in overlapping_words(page)]
    if pairs:
        shown = "; ".join(f"page {number}: \"{a[4]}\" at ({a[0]:.1f}, {a[1]:.1f}) over \"{b[4]}\" at ({b[0]:.1f}, "
                          f"{b[1]:.1f})" for number, a, b in pairs[:10])
        fail(f"{pdf.name} draws one word over another {len(pairs)} times: {shown}")
    return sum(len(page) for page in pages_of(pdf))


def page_of_words(path, words):
    """Writes a one-page PDF of 300 by 200 points that shows each (x, y, text) in 12-point Helvetica."""
    text = "".join(f"BT /F1 12 Tf {x} {y} Td ({word}) Tj ET\n" for x, y, word in words).encode("ascii")
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> "
               b"/Contents 4 0 R >>",
               b"<< /Length %d >>\nstream\n%sendstream" % (len(text), text),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    out, places = bytearray(b"%PDF-1.4\n"), []
    for number, body in enumerate(objects, 1):
        places.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    start = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % place for place in places)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, start)
    Path(path).write_bytes(bytes(out))


def check_the_overlap_check():
    """The words' check passes a page of words set apart, a legend's names one line apart and a figure beside them,
    and fails the same page with a word drawn half over the first name, and with a figure whose line stands a point
    and a half into the figure's above it."""
    with tempfile.TemporaryDirectory() as scratch:
        apart = [(20, 150, "East"), (20, 136, "North"), (20, 122, "South"), (120, 150, "12,345")]
        for name, words, said in (
                ("apart", apart, None),
                ("over a name", apart + [(35, 150, "Regional")], 'another 1 times: page 1: "East"'),
                ("into the line above", apart + [(120, 140.5, "9,876")], 'another 1 times: page 1: "12,345"')):
            pdf = Path(scratch) / "page.pdf"
            page_of_words(pdf, words)
            failure = failure_of(check_words_apart, pdf)
            if (failure is None) != (said is None) or (said and said not in failure):
                fail(f"the words' check says {failure!r} of the page of words {name}")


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
    check_the_overlap_check()
    counted = sum(check_words_apart(Path(folder) / name) for name in CHART_PDFS)
    print(f"{', '.join(CHART_PDFS)}: no word of their {counted} over another")


if __name__ == "__main__":
    main(sys.argv[1])
