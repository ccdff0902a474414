"""Makes the tables of tests/scripts/crosstab_figures.vbs and judges the cross-tab's separated values by SQL.
usage: crosstab_figures.py sales FILE ANSWER          the sales of the examples
       crosstab_figures.py made-up SEED FILE ANSWER   orders with empty amounts and quantities, equal amounts, two years
       crosstab_figures.py judge DATABASE CSV ANSWER
       crosstab_figures.py judge-pdf DATABASE PDF ANSWER
       crosstab_figures.py judge-html DATABASE FOLDER ANSWER   the viewer's pages, FOLDER/page-1.html and on
A judge given "without-total-column" before its DATABASE expects the cross-tab's row grand totals suppressed: no
total column, each row without its total, and the total row as ever.
Each writes its answer (for a judge what differs, after "FAILED: ") to the file ANSWER, then a line "end".

The cross-tab shows regions and their customers down, the quarters of the order dates across, and in each cell the
sum of the amounts, the average quantity, the number of orders, the number of distinct customers, the share of the
column's total of the order numbers and the share of the row's total of the amounts, in percent; a subtotal a region,
the quarters' totals and the grand total. Each region shows its two customers of the largest sums of the amounts,
largest first (equal sums in the customers' order, an empty sum last), and one row "Others" of the rest, whose figures
are those of all their orders; the region's subtotal stays that of all its customers.
"""
import csv
import html.parser
import random
import re
import sqlite3
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal
from datetime import date, timedelta
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "examples"))

QUARTER = "((CAST(substr(OrderDate, 6, 2) AS INTEGER) + 2) / 3)"
# The cell's figures, in the cross-tab's order of its summaries.
FIGURES = "sum(Amount), avg(Quantity), count(OrderId), count(DISTINCT Customer), sum(OrderId), sum(Amount)"
# The customers that each region shows by name; the others share one row.
TOP_COUNT = 2


def made_up(seed, path):
    """Regions and customers with few orders each, so that many cells are empty; a fifth of the amounts and of the
    quantities empty, and the amounts drawn from a few values, so that sums and averages tie."""
    rng = random.Random(seed)
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS Orders;
        CREATE TABLE Orders(OrderId INTEGER PRIMARY KEY, Region TEXT, Customer TEXT, OrderDate DATE,
                            Quantity INTEGER, Amount DECIMAL(10,2));
    """)
    customers = [(f"Customer {chr(65 + i)}", ["Inland", "Coast", "Hills"][i % 3]) for i in range(7)]
    rows = []
    for order in range(1, 41 + rng.randrange(20)):
        customer, region = customers[rng.randrange(len(customers))]
        day = date(2023, 1, 1) + timedelta(days=rng.randrange(730))
        quantity = None if rng.random() < 0.2 else rng.randrange(1, 5)
        amount = None if rng.random() < 0.2 else rng.choice([10.0, 12.5, 25.25, 99.99])
        rows.append((order, region, customer, day.isoformat(), quantity, amount))
    connection.executemany("INSERT INTO Orders VALUES (?, ?, ?, ?, ?, ?)", rows)
    connection.commit()
    connection.close()


# Whether the cross-tab hides its row grand totals, each row's total in the last column.
WITHOUT_TOTAL_COLUMN = False


def expected_rows(connection):
    """(region, customer, or "Others", or None for the region's total, cells): a cell for each quarter that the orders
    have and one for the row's total, each the figures of FIGURES with the share of the column in place of the fifth
    and the share of the row in place of the sixth, or None where the row has no order in the quarter; the grand total
    last, with region None."""
    quarters = [q for (q,) in connection.execute(f"SELECT DISTINCT {QUARTER} FROM Orders ORDER BY 1")]
    column_totals = dict(connection.execute(f"SELECT {QUARTER}, sum(OrderId) FROM Orders GROUP BY 1"))
    grand = connection.execute("SELECT sum(OrderId) FROM Orders").fetchone()[0]

    def cells(where, arguments):
        row_amount = connection.execute(f"SELECT sum(Amount) FROM Orders WHERE {where}", arguments).fetchone()[0]
        found = []
        for quarter in quarters + ([] if WITHOUT_TOTAL_COLUMN else [None]):
            condition = where + ("" if quarter is None else f" AND {QUARTER} = {quarter}")
            total, average, count, customers, ids, amount = connection.execute(
                f"SELECT {FIGURES} FROM Orders WHERE {condition}", arguments).fetchone()
            whole = grand if quarter is None else column_totals[quarter]
            # A share of an empty total is 0.
            share = 100.0 * (amount or 0) / row_amount if row_amount else 0.0
            found.append(None if count == 0 else (total, average, count, customers, 100.0 * ids / whole, share))
        return found

    rows = []
    for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region").fetchall():
        sums = connection.execute("SELECT Customer, sum(Amount) FROM Orders WHERE Region = ? GROUP BY Customer "
                                  "ORDER BY Customer", (region,)).fetchall()
        # The grid holds the sums in cents, so equal sums are equal to the cent.
        ranked = [customer for customer, _ in
                  sorted(sums, key=lambda each: (each[1] is None, -round(each[1] or 0, 2)))]
        for customer in ranked[:TOP_COUNT]:
            rows.append((region, customer, cells("Region = ? AND Customer = ?", (region, customer))))
        others = ranked[TOP_COUNT:]
        if others:
            marks = ", ".join("?" * len(others))
            rows.append((region, "Others", cells(f"Region = ? AND Customer IN ({marks})", (region, *others))))
        rows.append((region, None, cells("Region = ?", (region,))))
    rows.append((None, None, cells("1", ())))
    return quarters, rows


def close(shown, expected):
    """A figure as the separated values write it against SQL's: an empty text for an empty sum or average, else the
    same number to a part in a billion."""
    if expected is None:
        return shown in ("", "0")
    try:
        value = float(shown)
    except ValueError:
        return False
    return abs(value - expected) <= 1e-9 * max(1.0, abs(expected))


def judge(database, separated):
    connection = sqlite3.connect(database)
    quarters, rows = expected_rows(connection)
    with open(separated, newline="", encoding="utf-8") as file:
        lines = list(csv.reader(file))
    if len(lines) != 1 + len(rows):
        return f"FAILED: the separated values have {len(lines)} lines, not the headings and {len(rows)} rows"
    width = len(FIGURES.split(", "))
    shown_columns = quarters + ([] if WITHOUT_TOTAL_COLUMN else ["Total"])
    heading = ["", ""] + [text for quarter in shown_columns
                          for text in [quarter if quarter == "Total" else f"Q{quarter}"] + [""] * (width - 1)]
    if lines[0] != heading:
        return f"FAILED: the column headings are {lines[0]}, not {heading}"
    last_region = None
    for (region, customer, cells), line in zip(rows, lines[1:]):
        shown = "Total" if region is None else "" if region == last_region else region
        if line[:2] != [shown, customer or ("Total" if region else "")]:
            return f"FAILED: a row's headings are {line[:2]}, not {[shown, customer]}"
        last_region = region if customer else None
        for column, cell in enumerate(cells):
            figures = line[2 + width * column:2 + width * (column + 1)]
            # A cell without orders shows each of its figures as 0, as the page does.
            for name, text, value in zip(FIGURES.split(", "), figures, cell or [0] * width):
                if not close(text, value):
                    return f"FAILED: {region} {customer}: column {column + 1}'s {name} shows {text!r}; SQL gives {value}"
    return f"agree: {len(rows)} rows"


def shown_figure(value, places):
    """A figure as the page prints it: to its places, half away from zero, an empty one as 0."""
    return Decimal(format(value or 0, ".15g")).quantize(Decimal(1).scaleb(-places), ROUND_HALF_UP)


# The places that the page gives each figure of a cell.
PLACES = [2, 2, 0, 0, 2, 2]


def trailing_figures(line):
    shown = []
    for word in reversed(line.split()):
        try:
            shown.insert(0, Decimal(word.replace(",", "").removesuffix("%")))
        except ArithmeticError:
            break
    return shown


def judge_pdf(database, pdf):
    """Each row of the grid prints as six lines, one a figure of the cells, each ending with the row's figure in
    every column; the first holds the row's label (a label too long for its column goes on below)."""
    connection = sqlite3.connect(database)
    quarters, rows = expected_rows(connection)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    headings = [f"Q{quarter}" for quarter in quarters] + ([] if WITHOUT_TOTAL_COLUMN else ["Total"])
    if not any(line.split() == headings for line in text.splitlines()):
        return f"FAILED: the PDF has no line of the columns {headings}"
    lines = [line for line in text.splitlines() if line.strip()]
    at = 0
    for region, customer, cells in rows:
        word = (customer or "Total").split()[0]
        while at < len(lines) and not (word in lines[at].split() and trailing_figures(lines[at])):
            at += 1
        if at + len(PLACES) > len(lines):
            return f"FAILED: the PDF has no row for {region} {customer}"
        for figure, places in enumerate(PLACES):
            # A cell without orders prints its figures as 0; an empty sum or average of a cell with orders, nothing.
            expected = [shown_figure(cell[figure] if cell else 0, places) for cell in cells
                        if not cell or cell[figure] is not None]
            shown = trailing_figures(lines[at + figure])[-len(expected):]
            if shown != expected:
                return (f"FAILED: the PDF's row of {region} {customer} shows {shown} as figure {figure + 1}; "
                        f"SQL gives {expected}: {lines[at + figure]!r}")
        at += len(PLACES)
    return f"agree: {len(rows)} rows"


class PageFigures(html.parser.HTMLParser):
    """The figures of a viewer's page: the text of each object that reads as a number, with the object's place."""

    PLACE = re.compile(r"left:(-?[0-9.]+)pt;top:(-?[0-9.]+)pt")

    def __init__(self):
        super().__init__()
        self.objects = []  # [top, left, text]
        self.depth = 0

    def handle_starttag(self, tag, attributes):
        if self.depth:
            self.depth += 1 if tag in ("div", "span") else 0
            return
        attributes = dict(attributes)
        place = self.PLACE.search(attributes.get("style") or "")
        if tag == "div" and attributes.get("class") == "zt-object" and place:
            self.objects.append([float(place[2]), float(place[1]), ""])
            self.depth = 1

    def handle_endtag(self, tag):
        if self.depth and tag in ("div", "span"):
            self.depth -= 1

    def handle_data(self, data):
        if self.depth:
            self.objects[-1][2] += data

    def lines(self):
        """The figures of the page's lines, top to bottom, each line's left to right."""
        rows = {}
        for top, left, text in self.objects:
            figures = trailing_figures(text)
            if len(figures) == 1 and len(text.split()) == 1:
                rows.setdefault(round(top, 1), []).append((left, figures[0]))
        return [[figure for _, figure in sorted(rows[top])] for top in sorted(rows)]


def judge_html(database, folder):
    """Every line of figures of the viewer's pages, in order: six a row of the grid, as the PDF prints them."""
    connection = sqlite3.connect(database)
    quarters, rows = expected_rows(connection)
    pages = sorted(Path(folder).glob("page-*.html"), key=lambda page: int(page.stem.split("-")[1]))
    if not pages:
        return f"FAILED: no pages in {folder}"
    lines = []
    for page in pages:
        reader = PageFigures()
        reader.feed(page.read_text(encoding="utf-8"))
        lines += reader.lines()
    expected = [[shown_figure(cell[figure] if cell else 0, places) for cell in cells
                 if not cell or cell[figure] is not None]
                for _, _, cells in rows for figure, places in enumerate(PLACES)]
    if len(lines) != len(expected):
        return f"FAILED: the pages have {len(lines)} lines of figures, SQL gives {len(expected)}"
    for at, (shown, wanted) in enumerate(zip(lines, expected)):
        if shown != wanted:
            region, customer, _ = rows[at // len(PLACES)]
            return f"FAILED: the pages' row of {region} {customer} shows {shown}; SQL gives {wanted}"
    return f"agree: {len(rows)} rows on {len(pages)} pages"


def main(arguments):
    global WITHOUT_TOTAL_COLUMN
    *inputs, out = arguments
    if len(inputs) > 1 and inputs[1] == "without-total-column":
        WITHOUT_TOTAL_COLUMN = True
        del inputs[1]
    if inputs[0] == "sales":
        import make_sales_db
        make_sales_db.main(inputs[1])
        answer = "made"
    elif inputs[0] == "made-up":
        made_up(int(inputs[1]), inputs[2])
        answer = f"made from seed {inputs[1]}"
    elif inputs[0] == "judge-html":
        answer = judge_html(inputs[1], inputs[2])
    elif inputs[0] == "judge-pdf":
        answer = judge_pdf(inputs[1], inputs[2])
    else:
        answer = judge(inputs[1], inputs[2])
    Path(out).write_text(answer + "\nend\n")


if __name__ == "__main__":
    main(sys.argv[1:])
