"""Checks what scripts/crosstab-example wrote against the database it was made from.
usage: check_crosstab.py FOLDER
The cross-tab shows each region's customers, the region's subtotal and the grand total down, the four quarters and
the total across, and in every cell the sum of the amounts and the number of orders. Every figure of the separated
values and of the PDF's text must be what SQL's GROUP BY gives over the same orders, and qpdf must find nothing wrong
with the PDF.
"""
import csv
from decimal import ROUND_HALF_UP, Decimal
import sqlite3
import subprocess
import sys
from pathlib import Path

QUARTERS = ["1", "2", "3", "4"]


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def cents(value):
    # The report takes a value to 15 significant digits and rounds it half away from zero.
    return Decimal(format(value, ".15g")).quantize(Decimal("0.01"), ROUND_HALF_UP)


def expected_rows(connection):
    """The cross-tab's rows as SQL gives them: (region, customer or None for the region's total, figures), the
    figures being (sum, count) for each quarter and for the year; the grand total last, with region None."""
    def figures(where, arguments):
        cells = []
        for quarter in QUARTERS + [None]:
            condition = where + ("" if quarter is None else
                                 " AND (CAST(substr(OrderDate, 6, 2) AS INTEGER) + 2) / 3 = " + quarter)
            total, count = connection.execute(
                f"SELECT sum(Amount), count(Customer) FROM Orders WHERE {condition}", arguments).fetchone()
            cells.append((total, count))
        return cells

    rows = []
    for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region").fetchall():
        for (customer,) in connection.execute(
                "SELECT DISTINCT Customer FROM Orders WHERE Region = ? ORDER BY Customer", (region,)).fetchall():
            rows.append((region, customer, figures("Region = ? AND Customer = ?", (region, customer))))
        rows.append((region, None, figures("Region = ?", (region,))))
    rows.append((None, None, figures("1", ())))
    return rows


def check_separated_values(folder, rows):
    with open(folder / "crosstab.csv", newline="", encoding="utf-8") as file:
        lines = list(csv.reader(file))
    if len(lines) != 1 + len(rows):
        fail(f"the separated values have {len(lines)} lines, not the headings and {len(rows)} rows")
    heading = lines[0]
    if heading != ["", ""] + [text for quarter in QUARTERS + ["Total"]
                              for text in ((quarter if quarter == "Total" else "Q" + quarter), "")]:
        fail(f"the line of column headings is not four quarters and the total: {heading}")
    last_region = None
    for (region, customer, figures), line in zip(rows, lines[1:]):
        shown_region = "Total" if region is None else "" if region == last_region else region
        shown_customer = customer if customer else ("Total" if region else "")
        if line[:2] != [shown_region, shown_customer]:
            fail(f"a row's headings are {line[:2]}, not {[shown_region, shown_customer]}")
        last_region = region if customer else None
        for quarter, (total, count) in enumerate(figures):
            # A quarter without orders shows its sum and count as 0, as the PDF does.
            shown_total, shown_count = line[2 + 2 * quarter], line[3 + 2 * quarter]
            if not shown_total or not shown_count or cents(float(shown_total)) != cents(total or 0) or \
                    int(shown_count) != count:
                fail(f"{region} {customer}: quarter {quarter + 1} shows {shown_total}, {shown_count}; "
                     f"SQL gives {total}, {count}")


def number(word):
    return Decimal(word.replace(",", ""))


def check_pdf(folder, rows):
    pdf = folder / "crosstab.pdf"
    qpdf = subprocess.run(["qpdf", "--check", str(pdf)], capture_output=True, text=True)
    if qpdf.returncode != 0:
        fail(f"qpdf finds the PDF damaged:\n{qpdf.stdout}{qpdf.stderr}")
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    if not text.lstrip().startswith("Sales by region and quarter, 2024"):
        fail("the PDF does not open with the report's title")
    if not any(line.split() == ["Q1", "Q2", "Q3", "Q4", "Total"] for line in text.splitlines()):
        fail("the PDF has no line of the quarters and the total above the cells")
    lines = [line for line in text.splitlines() if line.strip()]

    def trailing_numbers(line):
        shown = []
        for word in reversed(line.split()):
            try:
                shown.insert(0, number(word))
            except ArithmeticError:
                break
        return shown

    # Each row of the grid is a line that ends with its five sums and a line below that ends with its five counts,
    # the count under the sum in each cell; a cell without orders shows zeros. A name too long for its column goes on
    # in the line below.
    at = 0
    for region, customer, figures in rows:
        word = (customer or "Total").split()[0]
        while at + 1 < len(lines) and not (word in lines[at] and len(trailing_numbers(lines[at])) >= 5):
            at += 1
        if at + 1 >= len(lines):
            fail(f"the PDF has no row for {region} {customer}")
        sums = trailing_numbers(lines[at])[-5:]
        counts = trailing_numbers(lines[at + 1])[-5:]
        expected_sums = [cents(total) if count else Decimal("0.00") for total, count in figures]
        expected_counts = [Decimal(count) for total, count in figures]
        if sums != expected_sums or counts != expected_counts:
            fail(f"the PDF's row of {region} {customer} shows {sums} over {counts}; SQL gives {expected_sums} over "
                 f"{expected_counts}: {lines[at]!r} {lines[at + 1]!r}")
        at += 2


def main(folder):
    folder = Path(folder)
    connection = sqlite3.connect(folder / "sales.db")
    rows = expected_rows(connection)
    check_separated_values(folder, rows)
    check_pdf(folder, rows)
    print(f"The cross-tab's {len(rows)} rows agree with the database, in the separated values and in the PDF.")


if __name__ == "__main__":
    main(sys.argv[1])
