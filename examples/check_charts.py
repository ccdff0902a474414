"""Checks the charts that scripts/charts-example wrote against the databases they were made from.
usage: check_charts.py FOLDER
charts.pdf, over the sales data:
- "Regional sales": a bar for each region, the regions named below the bars, left to right, and in its legend, top to
  bottom, in SQL's order, and the value axis beside them, whose steps are evenly spaced and run from 0 to at least
  the largest sum. Each bar's height is read from the page drawn
  at 288 dots an inch and measured against the axis's steps: it must be the sum of its region's amounts that SQL's
  GROUP BY gives, within three dots (the chart's picture keeps whole pixels of a screen, three dots each, at the
  bar's top and at its base), the regions in SQL's order; each bar's figure is its sum.
- "Shares by region": a pie whose slices and legend show each region's share of the whole to one decimal, as SQL's
  sums give it: every share twice, the legend's beside its region's name; its slices, clockwise from the top in SQL's
  order of the regions, each as wide as its share.
- "Order sizes": a scatter of the orders, its axes running over SQL's least and greatest quantity and amount in
  evenly spaced steps, a point an order where its quantity and amount put it.
- "Group sums": a chart of the report's groups, a bar a region named below it in SQL's order, its figure the
  region's sum.
- "Quantities by region", the chart of the subreport in the report footer: a bar a region named below it in SQL's
  order, its figure the region's sum of the quantities.
- "Customers", once in each region's header, below the region's name: its subtitle reads "For" and the region's
  name, a bar a customer with its sum as its figure, the customers in SQL's order and named in its legend.
charts_by_year.pdf, over the made-up table of yearly sales:
- "Stacked by region": a stack for each region, the regions below the plot in SQL's order, a part for each year,
  bottom to top in SQL's order, each part's figure its sum and standing in its part's middle, as far up as the sums
  below it and half its own put it on the value axis.
- "Monthly sales": a point for each month with its sum as its figure, each figure as high above the others as the
  value axis says its sum is, and each point, read from the page drawn at 288 dots an inch, as high as the value axis
  puts its sum, within a point and a half.
- "Risers by year": the regions along the front of its floor, left to right in SQL's order, the years along its side
  into the depth, front to back in SQL's order, its value axis reaching the largest sum. Read from the page's drawing
  operators: a perspective view fitted to the seven corners of its floor and walls takes each riser's front face back
  into the room, where it must stand on its own region's and year's place, once, and be as high as SQL's sum of them
  within a hundredth of the value axis.
The checks of the stacked bars and the risers are then seen to fail on wrong pictures: read against the table with
its regions and years swapped (a picture drawn the other way round), their floors' names fail; with each region's
years in reverse order, the stacks and the risers' heights fail.
charts_by_country.pdf, over the shipments, has more categories than the chart library's palette holds:
- "Countries": a bar for each of SQL's twenty countries, each named below the bars and in the legend, and each bar, as
  the page is drawn, in a colour of its own.
- "Country shares": a pie whose slices and legend show each country's share to one decimal as SQL's sums give it,
  each slice, as the page is drawn, in a colour of its own.
  No word of the page stands over another (check_chart_kinds.py).
qpdf must find nothing wrong with either PDF, and pdfimages no picture in it: every chart is drawn as shapes.
charts_saved.pdf and charts_by_year_saved.pdf, written by examples/charts.vbs (with "saved") from the reports saved with their
records while both databases were away, pass the same checks, and show every word where the PDFs written from the
databases showed it. Their separated values (charts_saved.csv, charts_by_year_saved.csv) hold the cross-tabs as SQL
totals them, a row a region with its sum (by year, a column a year), the totals, and after them each region's name.
"""
from decimal import ROUND_HALF_UP, Decimal, InvalidOperation
import contextlib
import csv
import html
import io
import math
import re
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

TITLE = "Regional"
TITLE_OF_SCATTER = "Order sizes"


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


def check_whole(pdf):
    """Fails unless qpdf finds the PDF sound and it holds no picture: every chart is drawn in it as shapes and text."""
    qpdf = subprocess.run(["qpdf", "--check", str(pdf)], capture_output=True, text=True)
    if qpdf.returncode != 0:
        fail(f"qpdf finds {pdf.name} damaged:\n{qpdf.stdout}{qpdf.stderr}")
    listed = subprocess.run(["pdfimages", "-list", str(pdf)], capture_output=True, text=True, check=True).stdout
    images = [line.split() for line in listed.splitlines()[2:] if line.strip()]
    if images:
        fail(f"{pdf.name} holds {len(images)} pictures, on pages {sorted({int(image[0]) for image in images})}, where "
             "its charts should be drawn as shapes")


def pages_of(pdf):
    """The words of each page, each as (left, top, right, bottom, text)."""
    boxes = subprocess.run(["pdftotext", "-bbox", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    return [[(float(x0), float(y0), float(x1), float(y1), html.unescape(word)) for x0, y0, x1, y1, word in re.findall(
        r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', page)]
        for page in boxes.split("<page ")[1:]]


def words_of(pdf):
    return pages_of(pdf)[0]


DOTS_PER_INCH = 288
DOT = 72 / DOTS_PER_INCH


def picture_of(pdf, page=1):
    """A page drawn at DOTS_PER_INCH, as the colour of a dot (x, y) and the page's size in dots."""
    picture = subprocess.run(["pdftoppm", "-r", str(DOTS_PER_INCH), "-f", str(page), "-l", str(page), str(pdf)],
                             capture_output=True, check=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
    width, height, start = int(header.group(1)), int(header.group(2)), header.end()

    def colour(x, y):
        at = start + 3 * (y * width + x)
        return tuple(picture[at:at + 3])

    return colour, width, height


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
    for charts, yearly in (("charts.pdf", "charts_by_year.pdf"), ("charts_saved.pdf", "charts_by_year_saved.pdf")):
        check_reports(folder, folder / charts, folder / yearly)
    check_same_words(folder / "charts.pdf", folder / "charts_saved.pdf")
    check_same_words(folder / "charts_by_year.pdf", folder / "charts_by_year_saved.pdf")
    check_separated_values(folder)
    check_countries(folder)
    print("The reports saved with their records, opened with the databases away, draw the same charts, which pass the "
          "same checks, and their separated values hold SQL's sums of the regions, and of the regions by year; the "
          "twenty countries' bars and slices each take a colour of their own, with every name and share shown and "
          "none over another.")


def check_same_words(live, saved):
    """The report read from its saved records shows every word where the report read from the database showed it."""
    before, after = pages_of(live), pages_of(saved)
    if len(before) != len(after):
        fail(f"{saved.name} has {len(after)} pages, {live.name} {len(before)}")
    for number, (was, now) in enumerate(zip(before, after), start=1):
        placed = lambda words: sorted((word[4], round(word[0]), round(word[1])) for word in words)
        if placed(was) != placed(now):
            fail(f"page {number} of {saved.name} shows {sorted(set(placed(now)) - set(placed(was)))[:6]} where "
                 f"{live.name} showed {sorted(set(placed(was)) - set(placed(now)))[:6]}")


def check_separated_values(folder):
    """The separated values of each saved report, written with the databases away: its cross-tab, a row a region with
    its sum (and across, a column a year), the totals, then each region's name from its group header."""
    sales = sqlite3.connect(folder / "sales.db")
    sums = list(sales.execute("SELECT Region, sum(Amount) FROM Orders GROUP BY Region ORDER BY Region"))
    grand = sales.execute("SELECT sum(Amount) FROM Orders").fetchone()[0]
    expected = ([["", "Total"]] + [[region, cents(total)] for region, total in sums] + [["Total", cents(grand)]] +
                [[region] for region, _ in sums])
    compare_rows(folder / "charts_saved.csv", expected)
    yearly = sqlite3.connect(folder / "yearly.db")
    years = [year for year, in yearly.execute("SELECT DISTINCT Year FROM YearlySales ORDER BY Year")]
    cells = {(region, year): total for region, year, total in
             yearly.execute("SELECT Region, Year, sum(Amount) FROM YearlySales GROUP BY Region, Year")}
    regions = sorted({region for region, _ in cells})
    by_region = dict(yearly.execute("SELECT Region, sum(Amount) FROM YearlySales GROUP BY Region"))
    by_year = dict(yearly.execute("SELECT Year, sum(Amount) FROM YearlySales GROUP BY Year"))
    total = yearly.execute("SELECT sum(Amount) FROM YearlySales").fetchone()[0]
    expected = ([[""] + [str(year) for year in years] + ["Total"]] +
                [[region] + [cents(cells.get((region, year), 0)) for year in years] + [cents(by_region[region])]
                 for region in regions] +
                [["Total"] + [cents(by_year[year]) for year in years] + [cents(total)]])
    compare_rows(folder / "charts_by_year_saved.csv", expected)


def compare_rows(path, expected):
    """Each row of the file against SQL's: texts as they stand, figures as numbers."""
    with open(path, newline="", encoding="utf-8-sig") as file:
        rows = [row for row in csv.reader(file) if row]
    read = [[number(cell) if isinstance(want, Decimal) else cell for cell, want in zip(row, wanted)] + row[len(wanted):]
            for row, wanted in zip(rows, expected)] + rows[len(expected):]
    if read != expected:
        fail(f"{path.name} reads {rows}; SQL gives {expected}")


def check_reports(folder, pdf, yearly):
    check_whole(pdf)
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

    # The regions stand below the bars, left to right, and the legend names them, top to bottom, to the right of the
    # plot, in SQL's order both.
    regions = [region for region, _ in expected]
    named = [word for word in chart if word[4] in dict(expected)]
    lowest = max((word[1] for word in named), default=0)
    floor = sorted((word for word in named if abs(word[1] - lowest) <= 1.0), key=lambda word: word[0])
    if [word[4] for word in floor] != regions:
        fail(f"the chart's bars are named {[word[4] for word in floor]}, not {regions}")
    names = sorted((word for word in named if word not in floor), key=lambda word: word[1])
    if [word[4] for word in names] != regions:
        fail(f"the chart's legend reads {[word[4] for word in names]}, not {regions}")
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
    check_pie(pdf, words, expected)
    pages = pages_of(pdf)
    check_scatter(pdf, pages, connection)
    check_group_charts(pages, connection)
    check_group_sums(pages, connection)
    check_subreport_chart(pages, connection)
    check_whole(yearly)
    made_up = sqlite3.connect(folder / "yearly.db")
    pages = pages_of(yearly)
    check_stacked(pages, made_up)
    check_months(pages, made_up, yearly)
    check_risers(pages, made_up)
    check_riser_heights(yearly, chart_words(pages, "Risers"), made_up)
    check_the_checks(pages, yearly, folder)
    check_the_first_page_checks(pdf, folder, expected)
    print(f"{pdf.name}, {yearly.name}: the bar chart's {len(expected)} bars, their names, values and value axis, the pie's shares and slices, the "
          "scatter's axes and points, each region's chart of its customers, the chart of the groups' sums, the subreport's chart, the stacked bars, the months' line and the 3D risers, their "
          "places and heights, agree with the databases; the stacks' and risers' checks fail against the table "
          "transposed and with its years reversed, the scatter's against the amounts moved one order on and the "
          "slices' against the regions reversed.")


def chart_words(pages, title, end_titles=()):
    """The words of the chart whose title holds the word `title` (once in the PDF): from its title down to the next
    of `end_titles` on its page, or the page's end."""
    found = [(index, word) for index, page in enumerate(pages) for word in page if word[4] == title]
    if len(found) != 1:
        fail(f"the chart \"{title}\" is shown {len(found)} times, not once")
    index, word = found[0]
    return words_between(pages[index], word[1], end_titles)


def words_between(page, top, end_titles):
    bottom = min((word[1] for word in page if word[4] in end_titles and word[1] > top + 1), default=float("inf"))
    return [word for word in page if top <= word[1] < bottom]


def line_under(page, word):
    """The words of the line just under `word` and across its middle, left to right."""
    centre = middle(word)[0]
    below = [other for other in page if other[1] > word[3] - 1 and other[1] - word[3] < 20
             and other[0] - 120 < centre < other[2] + 120]
    top = min((other[1] for other in below), default=None)
    return sorted((other for other in below if abs(other[1] - top) <= 1.0), key=lambda other: other[0])


def middle(word):
    return (word[0] + word[2]) / 2, (word[1] + word[3]) / 2


def value_axis(words):
    """The value axis: the numbers that end in one column at the chart's left, top to bottom, as (y, value); fails
    unless there are three or more, evenly spaced in value and on the page."""
    numbers = [word for word in words if number(word[4]) is not None]
    if not numbers:
        fail("a chart has no value axis")
    right = min(word[2] for word in numbers)
    axis = sorted((middle(word)[1], number(word[4])) for word in numbers if abs(word[2] - right) <= 1.0)
    values = [value for _, value in axis]
    if len(axis) < 3 or len({values[i] - values[i + 1] for i in range(len(values) - 1)}) != 1 or values[0] <= values[1]:
        fail(f"a value axis's steps, top to bottom, are not evenly spaced downward: {values}")
    gaps = [axis[i + 1][0] - axis[i][0] for i in range(len(axis) - 1)]
    if max(gaps) - min(gaps) > 1.0:
        fail(f"a value axis's steps lie {gaps} points apart, not evenly")
    return axis


def points_per_unit(axis):
    (top_y, top), (bottom_y, bottom) = axis[0], axis[-1]
    return (bottom_y - top_y) / float(top - bottom)


def check_scatter(pdf, pages, connection):
    words = chart_words(pages, "sizes", ("Customers", "Group"))
    quantities, amounts = zip(*connection.execute("SELECT Quantity, Amount FROM Orders"))
    axis = value_axis(words)
    if axis[-1][1] > min(amounts) or axis[0][1] < max(amounts):
        fail(f"the scatter's amounts run from {axis[-1][1]} to {axis[0][1]}, which does not hold SQL's "
             f"{min(amounts)} to {max(amounts)}")
    # The quantities: the numbers in one row below the plot, left to right, evenly spaced.
    numbers = [word for word in words if number(word[4]) is not None]
    lowest = max(word[1] for word in numbers)
    across = sorted((middle(word)[0], number(word[4])) for word in numbers if abs(word[1] - lowest) <= 1.0)
    values = [value for _, value in across]
    if len(values) < 3 or len({values[i + 1] - values[i] for i in range(len(values) - 1)}) != 1:
        fail(f"the scatter's quantities read {values}, not evenly spaced steps")
    if values[0] > min(quantities) or values[-1] < max(quantities):
        fail(f"the scatter's quantities run from {values[0]} to {values[-1]}, which does not hold SQL's "
             f"{min(quantities)} to {max(quantities)}")
    check_scatter_points(pdf, pages, words, axis, across, list(zip(quantities, amounts)))


def page_height(pdf, index):
    boxes = subprocess.run(["pdftotext", "-bbox", "-f", str(index + 1), "-l", str(index + 1), str(pdf), "-"],
                           capture_output=True, text=True, check=True).stdout
    return float(re.search(r'<page width="[\d.]+" height="([\d.]+)"', boxes).group(1))


def check_scatter_points(pdf, pages, words, axis, across, orders):
    """Each order's point stands where its quantity and amount put it on the two axes, one point an order."""
    index = next(i for i, page in enumerate(pages) if words[0] in page)
    height = page_height(pdf, index)
    # Both axes as straight lines from their end steps: a figure's place on the page, y upward as the drawing has it.
    (top_y, top), (bottom_y, bottom) = axis[0], axis[-1]
    (left_x, left), (right_x, right) = across[0], across[-1]

    def place(quantity, amount):
        x = left_x + (float(quantity) - float(left)) * (right_x - left_x) / float(right - left)
        y = bottom_y + (float(amount) - float(bottom)) * (top_y - bottom_y) / float(top - bottom)
        return x, height - y

    shapes = filled_shapes(pdf, TITLE_OF_SCATTER)
    x_low, x_high = sorted((left_x, right_x))
    y_low, y_high = sorted((height - top_y, height - bottom_y))
    centres = []
    for _, corners in shapes:
        xs, ys = [x for x, _ in corners], [y for _, y in corners]
        width, tall = max(xs) - min(xs), max(ys) - min(ys)
        x, y = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
        # A point's mark is a small square within the plot; the legend's swatch and the plot's fills are not.
        if 0 < width < 6 and 0 < tall < 6 and x_low - 1 <= x <= x_high + 1 and y_low - 1 <= y <= y_high + 1:
            centres.append((x, y))
    if len(centres) != len(orders):
        fail(f"the scatter draws {len(centres)} points for SQL's {len(orders)} orders")
    left_over = list(centres)
    for quantity, amount in sorted(orders):
        x, y = place(quantity, amount)
        nearest = min(left_over, key=lambda centre: (centre[0] - x) ** 2 + (centre[1] - y) ** 2)
        if abs(nearest[0] - x) > 1.5 or abs(nearest[1] - y) > 1.5:
            fail(f"the scatter has no point for the order of {quantity} for {amount} at ({x:.1f}, {y:.1f}); the "
                 f"nearest stands at ({nearest[0]:.1f}, {nearest[1]:.1f})")
        left_over.remove(nearest)


def figures(words, axis, below=float("inf")):
    """The numbers of a chart that are neither on its value axis nor below `below`: its bars' and points' figures."""
    on_axis = {round(y, 1) for y, _ in axis}
    right = min(word[2] for word in words if number(word[4]) is not None)
    # A step of the axis ends in the axis's column, level with its step; a figure may stand level with one elsewhere.
    return [word for word in words if number(word[4]) is not None and word[1] < below
            and not (abs(word[2] - right) <= 1.0 and round(middle(word)[1], 1) in on_axis)]


def check_group_charts(pages, connection):
    regions = [region for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region")]
    charts = sorted(((index, word) for index, page in enumerate(pages) for word in page if word[4] == "Customers"),
                    key=lambda found: (found[0], found[1][1]))
    if len(charts) != len(regions):
        fail(f"the report draws {len(charts)} charts of customers for {len(regions)} regions")
    for region, (index, title) in zip(regions, charts):
        page = pages[index]
        # The region's name stands just above its chart.
        above = [word for word in page if word[3] <= title[1] and title[1] - word[3] < 40]
        if region not in [word[4] for word in above]:
            fail(f"the chart of {region}'s customers is not below the region's name: {[w[4] for w in above]}")
        # Its subtitle, the line under its title, names the region.
        subtitle = line_under(page, title)
        if [word[4] for word in subtitle] != ["For", region]:
            fail(f"the chart of {region}'s customers is subtitled {' '.join(w[4] for w in subtitle)!r}, not "
                 f"'For {region}'")
        words = words_between([word for word in page if word not in subtitle], title[1],
                              ("Customers",) + tuple(regions))
        axis = value_axis(words)
        customers = list(connection.execute(
            "SELECT Customer, sum(Amount) FROM Orders WHERE Region = ? GROUP BY Customer ORDER BY Customer", (region,)))
        shown = [number(word[4]) for word in sorted(figures(words, axis), key=lambda w: w[0])]
        sums = [cents(total).quantize(Decimal("1"), ROUND_HALF_UP) for _, total in customers]
        if shown != sums:
            fail(f"the bars of {region}'s customers read {shown}; SQL gives {sums}")
        # The legend names each customer by the first word of its name, top to bottom in SQL's order.
        legend = [word[4] for word in sorted((w for w in words if w[0] > max(x[2] for x in figures(words, axis))),
                                             key=lambda w: w[1]) if number(word[4]) is None]
        firsts = [customer.split()[0] for customer, _ in customers]
        if [word for word in legend if word in firsts] != firsts:
            fail(f"the legend of {region}'s customers reads {legend}, not {firsts} in that order")


def check_group_sums(pages, connection):
    """The chart of the report's groups: a bar a region, named below it in SQL's order, its figure the region's sum."""
    words = chart_words(pages, "Group", ("Customers",))
    axis = value_axis(words)
    expected = list(connection.execute("SELECT Region, sum(Amount) FROM Orders GROUP BY Region ORDER BY Region"))
    shown = [number(word[4]) for word in sorted(figures(words, axis), key=lambda w: w[0])]
    sums = [cents(total).quantize(Decimal("1"), ROUND_HALF_UP) for _, total in expected]
    if shown != sums:
        fail(f"the bars of the groups read {shown}; SQL gives {sums}")
    # The names below the bars are the lowest line of regions' names but for the first region's header below.
    named = [word for word in words if word[4] in dict(expected)]
    lines = {}
    for word in named:
        lines.setdefault(round(word[1]), []).append(word)
    floor = [word[4] for word in sorted(max((line for line in lines.values() if len(line) > 1),
                                            key=lambda line: line[0][1], default=[]), key=lambda w: w[0])]
    if floor != [region for region, _ in expected]:
        fail(f"the bars of the groups are named {floor}, not {[region for region, _ in expected]}")


def check_subreport_chart(pages, connection):
    """The chart of the subreport in the report footer: a bar a region, named below it in SQL's order, its figure the
    region's sum of the quantities, which the subreport totals from its own records."""
    words = chart_words(pages, "Quantities")
    axis = value_axis(words)
    expected = list(connection.execute("SELECT Region, sum(Quantity) FROM Orders GROUP BY Region ORDER BY Region"))
    shown = [number(word[4]) for word in sorted(figures(words, axis), key=lambda w: w[0])]
    if shown != [Decimal(total) for _, total in expected]:
        fail(f"the bars of the subreport's chart read {shown}; SQL gives {[total for _, total in expected]}")
    lowest = max(word[1] for word in words if word[4] in dict(expected))
    floor = [word[4] for word in sorted((word for word in words if word[4] in dict(expected)
                                         and abs(word[1] - lowest) <= 1.0), key=lambda w: w[0])]
    if floor != [region for region, _ in expected]:
        fail(f"the bars of the subreport's chart are named {floor}, not {[region for region, _ in expected]}")


def check_stacked(pages, connection):
    words = chart_words(pages, "Stacked", ("Monthly",))
    years = [year for (year,) in connection.execute("SELECT DISTINCT Year FROM YearlySales ORDER BY Year")]
    regions = [region for (region,) in connection.execute("SELECT DISTINCT Region FROM YearlySales ORDER BY Region")]
    axis = value_axis(words)
    zero_y = axis[-1][0]
    scale = points_per_unit(axis)
    # The regions stand below the plot, left to right.
    labels = sorted((word for word in words if word[4] in regions and word[1] > zero_y), key=lambda w: w[0])
    if [word[4] for word in labels] != regions:
        fail(f"the stacked bars' regions read {[word[4] for word in labels]}, not {regions}")
    parts = figures(words, axis, below=zero_y)
    for region, label in zip(regions, labels):
        x = middle(label)[0]
        stack = sorted((word for word in parts if abs(middle(word)[0] - x) < 8), key=lambda w: -w[1])
        sums = [Decimal(total).quantize(Decimal("1"), ROUND_HALF_UP) for _, total in connection.execute(
            "SELECT Year, sum(Amount) FROM YearlySales WHERE Region = ? GROUP BY Year ORDER BY Year", (region,))]
        if [number(word[4]) for word in stack] != sums:
            fail(f"the stack of {region} reads {[word[4] for word in stack]} from the bottom; SQL gives {sums} for "
                 f"{years}")
        below = Decimal(0)
        for word, total in zip(stack, sums):
            wanted = zero_y - float(below + total / 2) * scale
            if abs(middle(word)[1] - wanted) > 2.5:
                fail(f"the part of {region} whose figure is {total} stands at {middle(word)[1]:.1f}, not in its "
                     f"middle at {wanted:.1f}")
            below += total


def check_months(pages, connection, pdf):
    words = chart_words(pages, "Monthly")
    axis = value_axis(words)
    zero_y = axis[-1][0]
    scale = points_per_unit(axis)
    months = list(connection.execute("SELECT Month, sum(Amount) FROM YearlySales GROUP BY Month ORDER BY Month"))
    labels = sorted((word for word in words if re.fullmatch(r"\d\d", word[4]) and word[1] > zero_y),
                    key=lambda w: w[0])
    if [word[4] for word in labels] != [month for month, _ in months]:
        fail(f"the line's months read {[word[4] for word in labels]}")
    points = figures(words, axis, below=zero_y)
    heights = []
    for label, (month, total) in zip(labels, months):
        x = middle(label)[0]
        nearest = min(points, key=lambda word: abs(middle(word)[0] - x))
        if abs(middle(nearest)[0] - x) > 4 or number(nearest[4]) != Decimal(total).quantize(Decimal("1")):
            fail(f"the point of month {month} reads {nearest[4]}; SQL gives {total}")
        heights.append((middle(nearest)[1], total))
    # A figure stands a fixed way above its point: their differences in height are those of the sums.
    first_y, first = heights[0]
    for y, total in heights[1:]:
        if abs((first_y - y) - float(total - first) * scale) > 1.5:
            fail(f"the point of {total} stands {first_y - y:.1f} points above that of {first}, not "
                 f"{float(total - first) * scale:.1f}")
    # Each point, above its month's name, as high as the value axis puts its sum: the line passes through the point,
    # so the column of dots at the month's name crosses the line's colour about the point's middle.
    page = next(index for index, page in enumerate(pages) if any(word[4] == "Monthly" for word in page)) + 1
    colour, _, _ = picture_of(pdf, page)
    top = int(axis[0][0] / DOT) - 20
    for label, (month, total) in zip(labels, months):
        x = round(middle(label)[0] / DOT)
        dots = [y for y in range(top, int(zero_y / DOT)) if max(colour(x, y)) - min(colour(x, y)) > 40]
        if not dots:
            fail(f"the line has no point above the month {month}")
        # The figure above the point is black: the line's dots are the lowest run of coloured ones.
        run = [dots[-1]]
        while len(run) < len(dots) and dots[-len(run) - 1] == run[-1] - 1:
            run.append(dots[-len(run) - 1])
        y = (min(run) + max(run) + 1) / 2 * DOT
        wanted = zero_y - float(total) * scale
        if abs(y - wanted) > 1.5:
            fail(f"the point of month {month} stands at {y:.1f}, not at {wanted:.1f} where the value axis puts its "
                 f"sum {total}")


def check_risers(pages, connection):
    words = chart_words(pages, "Risers")
    texts = [word[4] for word in words]
    years = [year for (year,) in connection.execute("SELECT DISTINCT Year FROM YearlySales ORDER BY Year")]
    regions = [region for (region,) in connection.execute("SELECT DISTINCT Region FROM YearlySales ORDER BY Region")]
    # The regions stand along the front of the floor, left to right; the years along its left side, front to back,
    # each further back standing higher on the page, and all of them left of the first region.
    front = sorted((word for word in words if word[4] in regions), key=lambda word: word[0])
    if [word[4] for word in front] != regions:
        fail(f"the 3D risers' floor reads {[word[4] for word in front]} left to right, not {regions}")
    side = sorted((word for word in words if word[4] in years), key=lambda word: -word[1])
    if [word[4] for word in side] != years:
        fail(f"the 3D risers' depth reads {[word[4] for word in side]} front to back, not {years}")
    if max(word[2] for word in side) > front[0][0]:
        fail("the 3D risers' years do not stand at the left of the floor, beside its depth")
    numbers = [number(text) for text in texts if number(text) is not None and text not in years]
    (largest,) = connection.execute("SELECT max(total) FROM (SELECT sum(Amount) AS total FROM YearlySales "
                                    "GROUP BY Region, Year)").fetchone()
    if max(numbers) < largest:
        fail(f"the 3D value axis ends at {max(numbers)}, below the largest sum {largest}")


def filled_shapes(pdf, title, curves=False):
    """The shapes filled on the page that shows `title`, in order, each as its fill colour (red, green, blue from 0
    to 1) and its corners in the page's points (y upward), read from the page's drawing operators. With `curves` the
    shapes whose outlines are curved (a bubble, a pie's slice) instead, each with the ends of its curves as its
    corners."""
    with tempfile.TemporaryDirectory() as folder:
        plain = Path(folder) / "plain.pdf"
        subprocess.run(["qpdf", "--qdf", "--object-streams=disable", str(pdf), str(plain)], check=True)
        streams = re.findall(rb"stream\r?\n(.*?)endstream", plain.read_bytes(), re.S)
    # The page writes the title as a string, its brackets escaped.
    shown = "(" + title.replace("(", "\\(").replace(")", "\\)")
    page = next((stream for stream in streams if shown.encode() in stream), None)
    if page is None:
        fail(f"no page of {pdf.name} draws the chart \"{title}\"")
    tokens = re.findall(r"\((?:\\.|[^\\)])*\)|\[[^\]]*\]|/[^\s/\[\]()<>]+|[-+]?(?:\d+\.?\d*|\.\d+)|[A-Za-z*'\"]+",
                        page.decode("latin-1"))
    shapes, operands, path, fill, curved = [], [], [], (0.0, 0.0, 0.0), False
    matrix, saved = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0), []

    def place(x, y):
        a, b, c, d, e, f = matrix
        return a * x + c * y + e, b * x + d * y + f

    for token in tokens:
        if re.fullmatch(r"[-+]?(?:\d+\.?\d*|\.\d+)", token):
            operands.append(float(token))
            continue
        if token == "q":
            saved.append(matrix)
        elif token == "Q":
            matrix = saved.pop() if saved else matrix
        elif token == "cm":
            a, b, c, d, e, f = operands[-6:]
            m = matrix
            matrix = (a * m[0] + b * m[2], a * m[1] + b * m[3], c * m[0] + d * m[2], c * m[1] + d * m[3],
                      e * m[0] + f * m[2] + m[4], e * m[1] + f * m[3] + m[5])
        elif token == "rg":
            fill = tuple(operands[-3:])
        elif token in ("m", "l"):
            path.append(place(*operands[-2:]))
        elif token == "c" and curves:
            path.append(place(*operands[-2:]))
            curved = True
        elif token == "re":
            x, y, w, h = operands[-4:]
            path += [place(x, y), place(x + w, y), place(x + w, y + h), place(x, y + h)]
        elif token in ("f", "F", "f*", "B", "B*", "b", "b*"):
            # A closing move back to the first corner is no corner of its own.
            corners = [corner for i, corner in enumerate(path) if i == 0 or corner != path[0]]
            if curved == curves:
                shapes.append((fill, corners))
            path, curved = [], False
        elif token in ("n", "S", "s"):
            path, curved = [], False
        operands = []
    return shapes


def solve(rows, values):
    """The least-squares solution of the linear equations `rows` · x = `values`, by the normal equations."""
    n = len(rows[0])
    a = [[sum(r[i] * r[j] for r in rows) for j in range(n)] + [sum(r[i] * v for r, v in zip(rows, values))]
         for i in range(n)]
    for i in range(n):
        pivot = max(range(i, n), key=lambda k: abs(a[k][i]))
        a[i], a[pivot] = a[pivot], a[i]
        for k in range(n):
            if k != i:
                factor = a[k][i] / a[i][i]
                a[k] = [x - factor * y for x, y in zip(a[k], a[i])]
    return [a[i][n] / a[i][i] for i in range(n)]


def fit_camera(points):
    """The projection (a 3 × 4 matrix whose last entry is 1) that takes each model point (x, y, z) nearest to its
    point (u, v) on the page: the direct linear fit of a perspective view."""
    rows, values = [], []
    for (x, y, z), (u, v) in points:
        rows.append([x, y, z, 1, 0, 0, 0, 0, -u * x, -u * y, -u * z])
        values.append(u)
        rows.append([0, 0, 0, 0, x, y, z, 1, -v * x, -v * y, -v * z])
        values.append(v)
    p = solve(rows, values) + [1.0]
    return [p[0:4], p[4:8], p[8:12]]


def project(camera, point):
    x, y, z = point
    u, v, w = (row[0] * x + row[1] * y + row[2] * z + row[3] for row in camera)
    return u / w, v / w


def check_riser_heights(pdf, words, connection):
    """Each 3D riser, as the page draws it, stands on its region's and year's place of the floor and is as high as
    SQL's sum of that region and year. The view is fitted to the room that the risers stand in: its floor and its two
    walls, drawn in light greys, whose seven corners are the room's (x along the regions, y up to the value axis' top
    step, z into the years); then each riser's front face (the brightest of its three faces) is taken back to the room:
    its lower corners to the floor, which gives its place, and its upper corners up from them, which gives its
    height."""
    regions = [region for (region,) in connection.execute("SELECT DISTINCT Region FROM YearlySales ORDER BY Region")]
    years = [year for (year,) in connection.execute("SELECT DISTINCT Year FROM YearlySales ORDER BY Year")]
    top = max(number(word[4]) for word in words if number(word[4]) is not None and word[4] not in years)
    shapes = filled_shapes(pdf, "Risers by year")
    room = [corners for colour, corners in shapes
            if len(corners) == 4 and max(colour) - min(colour) < 0.01 and 0.9 < colour[0] < 0.99]
    if len(room) != 3:
        fail(f"the 3D risers' room is drawn as {len(room)} grey shapes, not a floor and two walls")
    floor = min(room, key=lambda corners: sum(y for _, y in corners))
    back, right = sorted((walls for walls in room if walls is not floor), key=lambda c: sum(x for x, _ in c))

    def shared(*shapes_):
        return [corner for corner in shapes_[0]
                if all(any(abs(corner[0] - o[0]) < 0.5 and abs(corner[1] - o[1]) < 0.5 for o in other)
                       for other in shapes_[1:])]

    def alone(corners, *others):
        return [corner for corner in corners if corner not in [c for other in others for c in shared(corners, other)]]

    cols, depth = len(regions), len(years)
    corners = {(cols, 0, depth): shared(floor, back, right)}
    corners[(0, 0, depth)] = [c for c in shared(floor, back) if c not in shared(floor, back, right)]
    corners[(cols, 0, 0)] = [c for c in shared(floor, right) if c not in shared(floor, back, right)]
    corners[(0, 0, 0)] = alone(floor, back, right)
    corners[(cols, 1, depth)] = [c for c in shared(back, right) if c not in shared(floor, back, right)]
    corners[(0, 1, depth)] = alone(back, floor, right)
    corners[(cols, 1, 0)] = alone(right, floor, back)
    if any(len(found) != 1 for found in corners.values()):
        fail("the 3D risers' floor and walls do not meet as a room's do")
    camera = fit_camera([(model, found[0]) for model, found in corners.items()])
    worst = max(math.dist(project(camera, model), found[0]) for model, found in corners.items())
    if worst > 1.0:
        fail(f"no view of the room puts its corners where the page draws them: {worst:.1f} points off")

    # The floor's own projection, inverted: a point of the page where the floor is drawn, as (x, z) of the floor.
    def on_floor(u, v):
        (a, _, c, d), (e, _, g, h), (i, _, k, l_) = camera
        x, z = solve([[a - u * i, c - u * k], [e - v * i, g - v * k]], [u * l_ - d, v * l_ - h])
        return x, z

    def height(x, z, u, v):
        rows = [[camera[0][1] - u * camera[2][1]], [camera[1][1] - v * camera[2][1]]]
        values = [u * (camera[2][0] * x + camera[2][2] * z + camera[2][3]) - (camera[0][0] * x + camera[0][2] * z +
                                                                               camera[0][3]),
                  v * (camera[2][0] * x + camera[2][2] * z + camera[2][3]) - (camera[1][0] * x + camera[1][2] * z +
                                                                               camera[1][3])]
        return solve(rows, values)[0]

    # Each riser's three faces come one after another; the front is the brightest of them.
    faces = [(colour, corners_) for colour, corners_ in shapes if len(corners_) == 4 and max(colour) - min(colour) >= 0.01]
    if len(faces) % 3:
        fail(f"the 3D risers are drawn as {len(faces)} coloured faces, not three a riser")
    fronts = [max(faces[i:i + 3], key=lambda face: sum(face[0]))[1] for i in range(0, len(faces), 3)]
    sums = {(region, year): Decimal(total) for region, year, total in connection.execute(
        "SELECT Region, Year, sum(Amount) FROM YearlySales GROUP BY Region, Year")}
    seen = {}
    for front in fronts:
        lower = sorted(front, key=lambda corner: corner[1])[:2]
        upper = [corner for corner in front if corner not in lower]
        places = [on_floor(*corner) for corner in lower]
        x, z = sum(p[0] for p in places) / 2, sum(p[1] for p in places) / 2
        if not (0 <= x < cols and 0 <= z < depth):
            fail(f"a 3D riser stands outside the floor, at {x:.2f} across and {z:.2f} deep")
        place = (regions[int(x)], years[int(z)])
        rises = []
        for u, v in upper:
            below = min(places, key=lambda p: abs(project(camera, (p[0], 0, p[1]))[0] - u))
            rises.append(height(below[0], below[1], u, v))
        shown = sum(rises) / len(rises) * float(top)
        seen[place] = seen.get(place, []) + [shown]
    if sorted(seen) != sorted(sums) or any(len(shown) != 1 for shown in seen.values()):
        fail(f"the 3D risers stand on {sorted(seen)}, not once on each of SQL's {sorted(sums)}")
    for place, (shown,) in seen.items():
        if abs(shown - float(sums[place])) > float(top) * 0.01:
            fail(f"the 3D riser of {place[0]} in {place[1]} stands for {shown:.0f}; SQL gives {sums[place]}")


def failure_of(check, *arguments):
    """What the check says when it fails, or None when it passes."""
    said = io.StringIO()
    try:
        with contextlib.redirect_stdout(said):
            check(*arguments)
    except SystemExit:
        return said.getvalue().strip()
    return None


def check_the_checks(pages, yearly, folder):
    """The checks of the yearly charts fail as they should on pictures that are wrong: read against the made-up table
    with its regions and years swapped, as a picture drawn the other way round would be read, the stacked bars' and
    the risers' floors do not hold the regions; with each region's years in the reverse order, the floors do and the
    stacks and the risers' heights do not."""
    made = {}
    scratch = tempfile.TemporaryDirectory()
    for name, select in (("transposed", "Year AS Region, Region AS Year"),
                         ("reversed", "Region, CASE Year WHEN '2022' THEN '2024' WHEN '2024' THEN '2022' ELSE Year "
                                      "END AS Year")):
        connection = sqlite3.connect(Path(scratch.name) / f"yearly-{name}.db")
        connection.execute("ATTACH DATABASE ? AS made", (str(Path(folder) / "yearly.db"),))
        connection.execute(f"CREATE TABLE YearlySales AS SELECT {select}, Month, Amount FROM made.YearlySales")
        connection.commit()
        made[name] = connection
    expected = [
        ("transposed", check_stacked, (pages, made["transposed"]), "the stacked bars' regions read"),
        ("transposed", check_risers, (pages, made["transposed"]), "the 3D risers' floor reads"),
        ("reversed", check_stacked, (pages, made["reversed"]), "the stack of"),
        ("reversed", check_riser_heights, (yearly, chart_words(pages, "Risers"), made["reversed"]), "the 3D riser of"),
    ]
    for name, check, arguments, said in expected:
        failure = failure_of(check, *arguments)
        if failure is None or said not in failure:
            fail(f"{check.__name__} says {failure!r} of the {name} table, where it should fail with \"{said} ...\"")
    for connection in made.values():
        connection.close()
    scratch.cleanup()


def check_the_first_page_checks(pdf, folder, expected):
    """The scatter's check fails on orders whose amounts are moved one order on, which keep both axes' spans, and the
    slices' check fails on the regions in the reverse order, which keeps their shares."""
    with tempfile.TemporaryDirectory() as scratch:
        connection = sqlite3.connect(Path(scratch) / "moved.db")
        connection.execute("ATTACH DATABASE ? AS made", (str(Path(folder) / "sales.db"),))
        connection.execute("CREATE TABLE Orders AS SELECT this.Quantity, next.Amount FROM made.Orders this "
                           "JOIN made.Orders next ON next.rowid = this.rowid % (SELECT count(*) FROM made.Orders) + 1")
        connection.commit()
        for name, check, arguments, said in (
                ("moved amounts", check_scatter, (pdf, pages_of(pdf), connection), "the scatter has no point"),
                ("regions reversed", check_slices, (pdf, expected[::-1]), "the pie's slice of")):
            failure = failure_of(check, *arguments)
            if failure is None or said not in failure:
                fail(f"{check.__name__} says {failure!r} of the {name}, where it should fail with \"{said} ...\"")
        connection.close()


def check_pie(pdf, words, expected):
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
    check_slices(pdf, expected)


def check_slices(pdf, expected):
    """The pie's slices, clockwise from the top in SQL's order of the regions, each as wide as its region's share of
    the whole: a slice is its centre and the ends of the curves along its rim."""
    slices = filled_shapes(pdf, "Shares", curves=True)
    if len(slices) != len(expected):
        fail(f"the pie draws {len(slices)} slices for {len(expected)} regions")
    whole = sum(total for _, total in expected)
    spans = []
    for (region, total), (_, corners) in zip(expected, slices):
        (x, y), rim = corners[0], corners[1:]
        turns = [math.atan2(rim_y - y, rim_x - x) for rim_x, rim_y in rim]
        # Clockwise, y upward: each curve turns the angle down.
        shown = math.degrees(sum((turns[i] - turns[i + 1]) % (2 * math.pi) for i in range(len(turns) - 1)))
        wanted = float(total * 360 / whole)
        # The rim's ends stand within about half a point of its circle, which moves a slice's angle by up to a degree.
        if abs(shown - wanted) > 1.0:
            fail(f"the pie's slice of {region} spans {shown:.2f} degrees; its share by SQL spans {wanted:.2f}")
        spans.append(shown)
    if abs(sum(spans) - 360) > 0.01:
        fail(f"the pie's slices span {sum(spans):.2f} degrees together, not the whole circle")


def distinct_colours(colours, what):
    repeated = sorted({colour for colour in colours if colours.count(colour) > 1})
    if repeated:
        fail(f"{what} repeat the colours {repeated}")


def check_countries(folder):
    """charts_by_country.pdf, over the shipments: "Countries", a bar for each of SQL's countries, each named once below
    the bars and once in the legend, the bars each in a colour of its own as the page is drawn; and "Country shares",
    a pie whose slices and legend show each country's share to one decimal as SQL's sums give it, each slice in a
    colour of its own. That no word stands over another check_chart_kinds.py judges, as on the other pages."""
    pdf = folder / "charts_by_country.pdf"
    check_whole(pdf)
    connection = sqlite3.connect(folder / "sales.db")
    expected = list(connection.execute("SELECT Country, sum(Amount) FROM Shipments GROUP BY Country ORDER BY Country"))
    pages = pages_of(pdf)
    bars = chart_words(pages, "Countries", ("Country",))
    pie = chart_words(pages, "shares")
    wanted = sorted(word for country, _ in expected for word in country.split() for _ in range(2))
    shown = sorted(word[4] for word in bars if word[4] in wanted)
    if shown != wanted:
        fail(f"the bars' names and legend read {shown}; SQL's countries, each twice, are {wanted}")

    # A row three points above the base line crosses every bar, from the value axis to the legend.
    axis = value_axis(bars)
    base = axis[-1][0]
    legend = min(word[0] for word in bars if word[4] in wanted and word[2] - word[0] > word[3] - word[1])
    colour, width, _ = picture_of(pdf, next(i for i, page in enumerate(pages) if bars[0] in page) + 1)
    figures_right = max(word[2] for word in bars if number(word[4]) is not None)
    row, x, runs = int((base - 3) / DOT), int(figures_right / DOT) + 8, []
    while x < int(legend / DOT):
        if min(colour(x, row)) < 245:
            begin = x
            while x < width and min(colour(x, row)) < 245:
                x += 1
            if x - begin > 8:
                runs.append(colour((begin + x) // 2, row))
            continue
        x += 1
    if len(runs) != len(expected):
        fail(f"the chart \"Countries\" draws {len(runs)} bars for {len(expected)} countries")
    distinct_colours(runs, "the bars of the countries")

    whole = sum(Decimal(str(total)) for _, total in expected)
    # Each share stands on its slice and in the legend beside its country's name.
    shares = sorted(f"{(Decimal(str(total)) * 100 / whole).quantize(Decimal('0.1'), ROUND_HALF_UP)}%"
                    for _, total in expected for _ in range(2))
    shown = sorted(word[4] for word in pie if re.fullmatch(r"\d+\.\d%", word[4]))
    if shown != shares:
        fail(f"the pie's slices show the shares {shown}; SQL gives {shares}")
    # Each slice's colour, as the page is drawn, near its rim half way along it.
    index = next(i for i, page in enumerate(pages) if pie[0] in page)
    colour, _, _ = picture_of(pdf, index + 1)
    height = page_height(pdf, index)
    slices = filled_shapes(pdf, "Country shares", curves=True)
    if len(slices) != len(expected):
        fail(f"the pie draws {len(slices)} slices for {len(expected)} countries")
    painted = []
    for _, corners in slices:
        (cx, cy), rim = corners[0], corners[1:]
        turns = [math.atan2(rim_y - cy, rim_x - cx) for rim_x, rim_y in rim]
        # Clockwise, y upward: the slice turns its angle down from its first rim point.
        span = sum((turns[i] - turns[i + 1]) % (2 * math.pi) for i in range(len(turns) - 1))
        angle, radius = turns[0] - span / 2, 0.85 * math.hypot(rim[0][0] - cx, rim[0][1] - cy)
        x, y = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
        painted.append(colour(int(x / DOT), int((height - y) / DOT)))
    distinct_colours(painted, "the pie's slices")


if __name__ == "__main__":
    main(sys.argv[1])
