"""Checks what scripts/html-example wrote against the database it was made from.
usage: check_html.py FOLDER
Python's HTML parser reads the web pages: html.html, which holds every page of the report one below the other, and
html-pages.html with the pages after it, which the page navigator's Next links lead through to the last page (its
First and Last links must lead to the first and the last page). Every element must be closed in the order opened. On
each page the texts of the objects are read line by line, top to bottom and left to right, as a browser places them:
each region's name, its orders (a number, a date, a customer and an amount), the region's total and, last, "Total"
with the grand total. Every one must be what SQL gives over the same orders, a region a page.
"""
import re
import sqlite3
import sys
from datetime import datetime
from html.parser import HTMLParser
from pathlib import Path

EMPTY = {"meta", "br", "img", "hr", "link", "input"}


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


class Page(HTMLParser):
    """The objects of a page file: for each page, the texts of its objects with their places; and its links."""

    def __init__(self):
        super().__init__()
        self.open = []
        self.pages = []
        self.links = {}
        self.object = None
        self.depth = 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag not in EMPTY:
            self.open.append(tag)
        classes = (attrs.get("class") or "").split()
        if "zt-page" in classes:
            self.pages.append([])
        if tag == "a" and "href" in attrs:
            self.link = attrs["href"]
        if "zt-object" in classes:
            place = dict(re.findall(r"(left|top):(-?[0-9.]+)pt", attrs.get("style", "")))
            self.object = [float(place.get("top", 0)), float(place.get("left", 0)), ""]
            self.depth = len(self.open)

    def handle_endtag(self, tag):
        if tag in EMPTY:
            return
        if not self.open or self.open[-1] != tag:
            fail(f"</{tag}> closes {self.open[-1] if self.open else 'nothing'}")
        if self.object and len(self.open) == self.depth:
            self.pages[-1].append(tuple(self.object))
            self.object = None
        self.open.pop()

    def handle_data(self, data):
        if self.object:
            self.object[2] += data
        elif self.open and self.open[-1] == "a":
            self.links[data.strip()] = self.link


def read(path):
    page = Page()
    page.feed(path.read_text(encoding="utf-8"))
    page.close()
    if page.open:
        fail(f"{path.name} leaves {page.open} open")
    return page


def lines(objects):
    """The texts of a page by line, top to bottom, each line from the left."""
    rows = []
    for top, left, text in sorted(objects):
        if rows and abs(rows[-1][0] - top) < 1:
            rows[-1][1].append((left, text))
        else:
            rows.append([top, [(left, text)]])
    return [[text for _, text in sorted(items)] for _, items in rows]


def number(text):
    return float(text.replace(",", ""))


def expected_pages(connection):
    pages = []
    for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region").fetchall():
        page = [[region]]
        for order, day, customer, amount in connection.execute(
                "SELECT OrderId, OrderDate, Customer, Amount FROM Orders WHERE Region = ? ORDER BY OrderId",
                (region,)):
            page.append([float(order), day, customer, float(amount)])
        page.append([float(connection.execute("SELECT SUM(Amount) FROM Orders WHERE Region = ?",
                                              (region,)).fetchone()[0])])
        pages.append(page)
    pages.append([["Total", float(connection.execute("SELECT SUM(Amount) FROM Orders").fetchone()[0])]])
    return pages


def same(line, want):
    """A line of texts against SQL's row: numbers by value, dates by day, texts as they are."""
    if len(line) != len(want):
        return False
    for text, value in zip(line, want):
        try:
            if isinstance(value, float):
                if abs(number(text) - value) > 0.005:
                    return False
            elif re.fullmatch(r"\d{4}-\d\d-\d\d", value):
                if datetime.strptime(text, "%m/%d/%Y").date().isoformat() != value:
                    return False
            elif text != value:
                return False
        except ValueError:
            return False
    return True


def judge(name, pages, want):
    if len(pages) != len(want):
        fail(f"{name} has {len(pages)} pages, SQL gives {len(want)} (a region a page, then the total)")
    for number_, (got, expected) in enumerate(zip(pages, want), 1):
        if len(got) != len(expected):
            fail(f"page {number_} of {name} has {len(got)} lines, SQL gives {len(expected)}: {got}")
        for line, row in zip(got, expected):
            if not same(line, row):
                fail(f"page {number_} of {name} shows {line}, SQL gives {row}")


def main(folder):
    folder = Path(folder)
    want = expected_pages(sqlite3.connect(folder / "sales.db"))
    judge("html.html", [lines(page) for page in read(folder / "html.html").pages], want)

    # The separated pages, followed by their navigators from the first.
    first = folder / "html-pages.html"
    files, pages, path = [], [], first
    while path:
        if path.name in files or len(files) > len(want):
            fail(f"the Next links go round to {path.name}")
        files.append(path.name)
        page = read(path)
        if len(page.pages) != 1:
            fail(f"{path.name} holds {len(page.pages)} pages")
        pages.append(lines(page.pages[0]))
        following = page.links.get("Next")
        path = folder / following if following else None
        if path and not path.exists():
            fail(f"the Next link of {files[-1]} leads to {following}, which was not written")
    judge("the separated pages", pages, want)
    for name in files[1:]:
        links = read(folder / name).links
        if links.get("First") != first.name or (name != files[-1] and links.get("Last") != files[-1]):
            fail(f"the navigator of {name} leads to {links}")
    print(f"The web pages agree with the database: {len(want) - 1} regions a page with their orders and totals, "
          f"and the grand total, in one file and in {len(files)} files led through by their navigators.")


if __name__ == "__main__":
    main(sys.argv[1])
