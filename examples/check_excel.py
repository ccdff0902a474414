"""Checks what scripts/excel-example wrote against the database it was made from.
usage: check_excel.py FOLDER
Python's xlrd reads both workbooks. The report's form holds each region's name, its orders (a number, a date cell, a
text and an amount), the region's total and, last, "Total" with the grand total; the data-only form one row an order
under the columns' names. Every cell must be what SQL gives over the same orders, and LibreOffice, where it is
installed, must read each total as a SUM formula over that region's rows.
"""
import csv
import datetime
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from pathlib import Path

import xlrd


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def cells(path):
    """Every row of every sheet, as (type, value) pairs."""
    book = xlrd.open_workbook(path)
    rows = []
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                kind, value = sheet.cell_type(r, c), sheet.cell_value(r, c)
                if kind == xlrd.XL_CELL_DATE:
                    value = xlrd.xldate.xldate_as_datetime(value, book.datemode).date().isoformat()
                row.append(None if kind in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else value)
            while row and row[-1] is None:
                row.pop()
            rows.append(row)
    return rows


def same(got, want):
    if len(got) != len(want):
        return False
    for a, b in zip(got, want):
        if isinstance(b, float) or isinstance(a, float):
            if a is None or b is None or abs(float(a) - float(b)) > 0.005:
                return False
        elif a != b:
            return False
    return True


def expected_report(connection):
    rows = []
    for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region").fetchall():
        rows.append([region])
        for order, day, customer, amount in connection.execute(
                "SELECT OrderId, OrderDate, Customer, Amount FROM Orders WHERE Region = ? ORDER BY OrderId",
                (region,)):
            rows.append([float(order), day, customer, float(amount)])
        total = connection.execute("SELECT SUM(Amount) FROM Orders WHERE Region = ?", (region,)).fetchone()[0]
        rows.append([None, None, None, float(total)])
    rows.append(["Total", None, None, float(connection.execute("SELECT SUM(Amount) FROM Orders").fetchone()[0])])
    return rows


def check_formulas(path, rows):
    """LibreOffice's text of every total: a SUM of the rows of the amounts."""
    if not shutil.which("soffice"):
        print("LibreOffice is not installed: the totals' formulas are not read.")
        return
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["soffice", f"-env:UserInstallation=file://{folder}/profile", "--headless", "--convert-to",
                        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,true,false,1",
                        "--outdir", folder, str(path)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        written = [name for name in os.listdir(folder) if name.endswith(".csv")]
        if not written:
            fail("LibreOffice could not read the workbook")
        texts = list(csv.reader(open(os.path.join(folder, written[0]), encoding="utf-8")))
    totals = [index for index, row in enumerate(rows) if len(row) == 4 and row[0] in (None, "Total") and row[1] is None]
    for index in totals:
        formula = texts[index][3] if index < len(texts) and len(texts[index]) > 3 else ""
        if not formula.startswith("=SUM($D$"):
            fail(f"row {index + 1}: the total is {formula!r}, not a SUM of the amounts")


def main(folder):
    folder = Path(folder)
    connection = sqlite3.connect(folder / "sales.db")
    report = cells(folder / "excel.xls")
    want = expected_report(connection)
    if len(report) != len(want):
        fail(f"the report's workbook has {len(report)} rows, SQL gives {len(want)}")
    for number, (got, expected) in enumerate(zip(report, want), 1):
        if not same(got, expected):
            fail(f"row {number} of the report is {got}, SQL gives {expected}")
    check_formulas(folder / "excel.xls", want)

    data = cells(folder / "excel-data.xls")
    if data[:1] != [["OrderId", "OrderDate", "Customer", "Amount"]]:
        fail(f"the data's headings are {data[:1]}")
    orders = [[float(o), d, c, float(a)] for o, d, c, a in connection.execute(
        "SELECT OrderId, OrderDate, Customer, Amount FROM Orders ORDER BY Region, OrderId")]
    if len(data) - 1 != len(orders) or not all(same(g, w) for g, w in zip(data[1:], orders)):
        fail("the data-only workbook's rows are not the orders that SQL gives")
    regions = (len(want) - len(orders) - 1) // 2
    print(f"The workbooks agree with the database: {len(orders)} orders of {regions} regions with their totals, "
          "and the same orders as data alone.")


if __name__ == "__main__":
    main(sys.argv[1])
