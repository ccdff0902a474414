"""Checks what scripts/example wrote against the database it was made from.
usage: check_sales_by_region.py FOLDER
The PDF must hold every order once, region by region, with each region's subtotal and the grand total that SQL gives,
and "Page k of n" in the footer of each page;
qpdf must find nothing wrong with it; the separated values must parse back to the same orders; and the HTML, which
tidy must find without errors, must show the same orders, subtotals and total on the same pages as the PDF, line by
line as each page places its texts.
"""
import csv
from decimal import ROUND_HALF_UP, Decimal
from html.parser import HTMLParser
import re
import sqlite3
import subprocess
import sys
from pathlib import Path


def money(value):
    # The report takes a value to 15 significant digits and then rounds it half away from zero: 292.95 / 10, which is
    # 29.294999999999998 as a double, shows as 29.30.
    return f"{Decimal(format(value, '.15g')).quantize(Decimal('0.01'), ROUND_HALF_UP):,}"


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def check_pdf(folder, connection):
    pdf = folder / "sales_by_region.pdf"
    qpdf = subprocess.run(["qpdf", "--check", str(pdf)], capture_output=True, text=True)
    if qpdf.returncode != 0:
        fail(f"qpdf finds the PDF damaged:\n{qpdf.stdout}{qpdf.stderr}")
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    lines = [line.split() for line in text.splitlines() if line.strip()]

    if not text.lstrip().startswith("Sales by region, 2024"):
        fail("the PDF does not open with the report's title")
    if ["Order", "Date", "Customer", "Quantity", "Unit", "price", "Amount"] not in lines:
        fail("the PDF has no line of column headings")
    check_number_headings(pdf)
    check_page_footers(text)

    check_items("PDF", lines, connection)


def check_items(kind, lines, connection):
    """Every order of the lines, with each region's subtotal and the grand total, against SQL."""
    # An order's line starts with its number and its date, and ends with the unit price that the report's formula
    # gives and the amount; a subtotal is a line of one amount, and the grand total the amount after "Total".
    expected = []
    for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region"):
        expected.append(("region", region))
        for order, quantity, amount in connection.execute(
                "SELECT OrderId, Quantity, Amount FROM Orders WHERE Region = ? ORDER BY OrderId", (region,)):
            expected.append(("order", str(order), money(amount / quantity), money(amount)))
        (total,) = connection.execute("SELECT sum(Amount) FROM Orders WHERE Region = ?", (region,)).fetchone()
        expected.append(("total", money(total)))
    (grand,) = connection.execute("SELECT sum(Amount) FROM Orders").fetchone()
    expected.append(("total", money(grand)))

    found = []
    regions = {region for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders")}
    for words in lines:
        if len(words) == 1 and words[0] in regions:
            found.append(("region", words[0]))
        elif re.fullmatch(r"\d+", words[0]) and len(words) >= 4 and re.fullmatch(r"\d+/\d+/\d{4}", words[1]):
            found.append(("order", words[0], words[-2], words[-1]))
        elif re.fullmatch(r"[\d,]+\.\d\d", words[-1]) and (len(words) == 1 or words[:-1] == ["Total"]):
            found.append(("total", words[-1]))
    if found != expected:
        for index, (want, got) in enumerate(zip(expected, found)):
            if want != got:
                fail(f"the {kind} differs from SQL at item {index}: expected {want}, found {got}")
        fail(f"the {kind} has {len(found)} items where SQL gives {len(expected)}")


def check_number_headings(pdf):
    # The headings of the number columns are aligned right, as the numbers under them are: each ends where the
    # first order's number in its column ends.
    boxes = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", str(pdf), "-"], capture_output=True, text=True,
                           check=True).stdout
    words = [(float(y), float(x_max), word) for y, x_max, word in
             re.findall(r'<word xMin="[\d.]+" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>', boxes)]
    ends = {word: x_max for _, x_max, word in words}
    lines = {}
    for y, x_max, word in sorted(words, key=lambda item: item[1]):
        lines.setdefault(y, []).append((x_max, word))
    orders = [line for _, line in sorted(lines.items()) if len(line) >= 5 and re.fullmatch(r"\d+", line[0][1]) and
              re.fullmatch(r"\d+/\d+/\d{4}", line[1][1])]
    if not orders:
        fail("the PDF's first page has no order")
    row = [x_max for x_max, _ in orders[0]]
    for heading, end in (("Order", row[0]), ("Quantity", row[-3]), ("price", row[-2]), ("Amount", row[-1])):
        if heading not in ends or abs(ends[heading] - end) > 0.5:
            fail(f"the heading {heading} ends at {ends.get(heading)} points, its column's numbers at {end}")


def check_page_footers(text):
    # pdftotext ends each page with a form feed; page k of n shows "Page k of n" once, and nothing else says "Page".
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    for number, page in enumerate(pages, 1):
        footers = [line.split() for line in page.splitlines() if "Page" in line.split()]
        want = ["Page", str(number), "of", str(len(pages))]
        if footers != [want]:
            fail(f"page {number} of {len(pages)} shows {footers} where it should show {' '.join(want)}")


def check_csv(folder, connection):
    with open(folder / "sales_by_region.csv", newline="", encoding="utf-8") as file:
        rows = [row for row in csv.reader(file) if row]
    got = sorted((int(row[0]), float(row[-1])) for row in rows)
    want = sorted((order, amount) for order, amount in connection.execute("SELECT OrderId, Amount FROM Orders"))
    if got != want:
        fail(f"the separated values give {len(got)} orders that differ from the {len(want)} of SQL")


class PlacedTexts(HTMLParser):
    """The texts of each page box (class zt-page) of the HTML, each at the place that the boxes around it add up to,
    in points from the page's corner."""

    EMPTY = {"meta", "br", "img", "input", "hr", "link"}

    def __init__(self):
        super().__init__()
        self.pages, self.places = [], []

    def handle_starttag(self, tag, attrs):
        if tag in self.EMPTY:
            return
        attributes = dict(attrs)
        style = attributes.get("style") or ""
        left = re.search(r"(?:^|;)left:(-?[\d.]+)pt", style)
        top = re.search(r"(?:^|;)top:(-?[\d.]+)pt", style)
        if "zt-page" in (attributes.get("class") or "").split():
            self.pages.append([])
            self.places.append((0.0, 0.0))
            return
        x, y = self.places[-1] if self.places else (0.0, 0.0)
        self.places.append((x + float(left.group(1)) if left else x, y + float(top.group(1)) if top else y))

    def handle_endtag(self, tag):
        if tag not in self.EMPTY and self.places:
            self.places.pop()

    def handle_data(self, data):
        if self.pages and self.places and data.strip():
            self.pages[-1].append((*self.places[-1], data))


def check_html(folder, connection, pdf_pages):
    page = folder / "sales_by_region.html"
    tidy = subprocess.run(["tidy", "-errors", "-quiet", str(page)], capture_output=True, text=True)
    if tidy.returncode > 1:
        fail(f"tidy finds errors in the HTML:\n{tidy.stderr}")
    texts = PlacedTexts()
    texts.feed(page.read_text(encoding="utf-8"))
    if len(texts.pages) != pdf_pages:
        fail(f"the HTML has {len(texts.pages)} pages where the PDF has {pdf_pages}")
    # A line is the texts whose tops lie within a point of each other, from the left.
    lines = []
    for placed in texts.pages:
        rows = {}
        for left, top, text in sorted(placed, key=lambda item: (round(item[1]), item[0])):
            rows.setdefault(round(top), []).extend(text.split())
        lines.extend(words for _, words in sorted(rows.items()))
    check_items("HTML", lines, connection)


def main(folder):
    folder = Path(folder)
    connection = sqlite3.connect(folder / "sales.db")
    check_pdf(folder, connection)
    check_csv(folder, connection)
    pages = subprocess.run(["pdfinfo", str(folder / "sales_by_region.pdf")], capture_output=True, text=True,
                           check=True).stdout
    check_html(folder, connection, int(re.search(r"^Pages:\s+(\d+)", pages, re.M).group(1)))
    print("The example's PDF, separated values and HTML agree with SQL.")


if __name__ == "__main__":
    main(sys.argv[1])
