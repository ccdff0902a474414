#!/usr/bin/env python3
"""Checks that the printed sales report has the pages of the report exported as a PDF for the same printer.

usage: check_printed_sales_by_region.py FOLDER   (the folder holds printed_sales_by_region.ps and .pdf and
                                                  printed_on_printer.ps)

Ghostscript reads each of the printer's PostScript files into a PDF; they and the PDF are read back with pdftotext. They must have the same
number of pages, and each page the same order lines (number, date, customer, quantity, unit price, amount), subtotals
and "Page N of M" footer, and the same words, in the same order.
"""

import re
import subprocess
import sys
import tempfile
from pathlib import Path

ORDER_LINE = re.compile(r"^\s*(\d+)\s+(\d{1,2}/\d{1,2}/\d{4})\s+(.+?)\s+(\d+)\s+([\d,]+\.\d\d)\s+([\d,]+\.\d\d)\s*$")
AMOUNT_ONLY = re.compile(r"^\s*([\d,]+\.\d\d)\s*$")
FOOTER = re.compile(r"Page \d+ of \d+")


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def pages_of(pdf):
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True, text=True, check=True).stdout
    pages = text.split("\f")
    if pages and not pages[-1].strip():
        pages.pop()
    return pages


def what_a_page_shows(page):
    lines = []
    for line in page.splitlines():
        if order := ORDER_LINE.match(line):
            lines.append(order.groups())
        elif amount := AMOUNT_ONLY.match(line):
            lines.append(amount.groups())
        lines.extend(FOOTER.findall(line))
    return lines


def printed_pages_of(postscript):
    with tempfile.TemporaryDirectory() as scratch:
        printed = Path(scratch) / "printed.pdf"
        conversion = subprocess.run(["ps2pdf", str(postscript), str(printed)], capture_output=True, text=True)
        if conversion.returncode != 0:
            fail(f"ghostscript could not read {postscript.name}: {conversion.stderr.strip()}")
        return pages_of(printed)


def compare(name, printed_pages, exported_pages):
    if len(printed_pages) != len(exported_pages):
        fail(f"{len(printed_pages)} pages were printed {name}, the PDF has {len(exported_pages)}")
    orders = 0
    for number, (printed_page, exported_page) in enumerate(zip(printed_pages, exported_pages), start=1):
        expected = what_a_page_shows(exported_page)
        got = what_a_page_shows(printed_page)
        if not expected:
            fail(f"page {number} of the PDF shows no order, total or footer")
        if got != expected:
            missing = [line for line in expected if line not in got]
            extra = [line for line in got if line not in expected]
            fail(f"page {number} printed {name} differs from the PDF: missing {missing[:3]}, extra {extra[:3]}")
        # Every word of the page, the title and headings too, in reading order.
        expected_words, printed_words = exported_page.split(), printed_page.split()
        if printed_words != expected_words:
            at = next((i for i, pair in enumerate(zip(printed_words, expected_words)) if pair[0] != pair[1]),
                      min(len(printed_words), len(expected_words)))
            fail(f"page {number} printed {name} reads {printed_words[at:at + 6]} where the PDF reads "
                 f"{expected_words[at:at + 6]}")
        orders += sum(1 for line in expected if len(line) == 6)
    return orders


def main(folder):
    folder = Path(folder)
    exported_pages = pages_of(folder / "printed_sales_by_region.pdf")
    for name, file in (("into a file", "printed_sales_by_region.ps"), ("on the printer", "printed_on_printer.ps")):
        orders = compare(name, printed_pages_of(folder / file), exported_pages)
    print(f"The report printed into a file and on the printer has the {len(exported_pages)} pages of the PDF, "
          f"with its {orders} orders.")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "out")
