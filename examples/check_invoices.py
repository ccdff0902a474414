"""Checks what examples/invoices.vbs wrote against the database it was made from.
usage: check_invoices.py FOLDER
Both PDFs (the run, and the saved report opened again) must show one invoice a page, in the order of their numbers:
the invoice's customer, each of its lines with the quantity, unit price and amount that SQL gives, in the order of the
lines, the total of the lines and the same amount due, "OVERDUE" exactly on the unpaid invoices due before the day
that the report's parameter gives, and the invoice's stamp picture from its row (green when paid, red when not) near
the top of the page; qpdf must find nothing wrong with either.
"""
from decimal import ROUND_HALF_UP, Decimal
import sqlite3
import subprocess
import sys
from pathlib import Path

AS_OF = "2024-05-15"


def money(value):
    return f"{Decimal(format(value, '.15g')).quantize(Decimal('0.01'), ROUND_HALF_UP):,}"


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def expected_pages(connection):
    pages = []
    for invoice, customer, due, paid in connection.execute(
            "SELECT InvoiceId, Customer, DueDate, Paid FROM Invoices ORDER BY InvoiceId"):
        lines = [[item, str(quantity), money(price), money(amount)] for item, quantity, price, amount in
                 connection.execute("SELECT Item, Quantity, UnitPrice, Amount FROM Lines WHERE InvoiceId = ? "
                                    "ORDER BY LineId", (invoice,))]
        (total,) = connection.execute("SELECT sum(Amount) FROM Lines WHERE InvoiceId = ?", (invoice,)).fetchone()
        pages.append({"invoice": str(invoice), "customer": customer, "lines": lines, "total": money(total),
                      "overdue": paid == 0 and due < AS_OF, "paid": paid == 1})
    return pages


def stamp_colours(pdf, page):
    """How many clearly red and clearly green pixels the top quarter of a page has, drawn at 36 pixels an inch."""
    image = subprocess.run(["pdftoppm", "-r", "36", "-f", str(page), "-l", str(page), str(pdf)],
                           capture_output=True, check=True).stdout
    # A binary PPM: "P6", the width and height, the largest value, then three bytes a pixel.
    _, size, _, pixels = image.split(b"\n", 3)
    width, height = (int(part) for part in size.split())
    red = green = 0
    for offset in range(0, width * (height // 4) * 3, 3):
        r, g, b = pixels[offset], pixels[offset + 1], pixels[offset + 2]
        red += r > 150 and g < 90 and b < 90
        green += g > 110 and r < 90 and b < 120
    return red, green


def check_pdf(pdf, pages):
    qpdf = subprocess.run(["qpdf", "--check", str(pdf)], capture_output=True, text=True)
    if qpdf.returncode != 0:
        fail(f"qpdf finds {pdf.name} damaged:\n{qpdf.stdout}{qpdf.stderr}")
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    shown = [page for page in text.split("\f") if page.strip()]
    if len(shown) != len(pages):
        fail(f"{pdf.name} has {len(shown)} pages for {len(pages)} invoices")
    for number, (page, expected) in enumerate(zip(shown, pages), start=1):
        rows = [line.split() for line in page.splitlines() if line.strip()]
        where = f"{pdf.name}, page {number}"
        if ["Invoice", expected["invoice"]] not in rows:
            fail(f"{where} is not invoice {expected['invoice']}")
        if not any(" ".join(row).startswith(expected["customer"]) for row in rows):
            fail(f"{where} does not name {expected['customer']}")
        # A line of the subreport: the item's words, then its quantity, unit price and amount.
        found = [row[-3:] for row in rows if len(row) >= 4 and any(" ".join(row[:-3]) == line[0]
                                                                    for line in expected["lines"])]
        wanted = [line[1:] for line in expected["lines"]]
        if found != wanted:
            fail(f"{where} shows the lines {found}, SQL gives {wanted}")
        if ["Total", expected["total"]] not in rows:
            fail(f"{where} has no total of {expected['total']}")
        due = [row for row in rows if row[-3:-1] == ["Amount", "due"]]
        if len(due) != 1 or due[0][-1] != expected["total"]:
            fail(f"{where} shows the amount due {due}, SQL gives {expected['total']}")
        if (due[0][0] == "OVERDUE") != expected["overdue"]:
            fail(f"{where} {'misses' if expected['overdue'] else 'wrongly shows'} the overdue mark")
        red, green = stamp_colours(pdf, number)
        if (green > 20 and red == 0) != expected["paid"] or (red > 20 and green == 0) == expected["paid"]:
            fail(f"{where} shows a stamp of {red} red and {green} green pixels for an invoice "
                 f"{'paid' if expected['paid'] else 'not paid'}")
    return text


def main(folder):
    folder = Path(folder)
    connection = sqlite3.connect(folder / "invoices.db")
    pages = expected_pages(connection)
    first = check_pdf(folder / "invoices.pdf", pages)
    again = check_pdf(folder / "invoices_reopened.pdf", pages)
    if first != again:
        fail("the reopened report shows other pages than the run")
    print(f"ok: {len(pages)} invoices, each with its lines, total, overdue mark and stamp as SQL gives them, before and "
          "after reopening")


if __name__ == "__main__":
    main(sys.argv[1])
