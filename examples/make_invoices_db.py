"""Makes the small invoicing database of the invoices example: invoices, their lines, and a stamp picture for each
invoice, and the company's logo beside it.
usage: make_invoices_db.py FOLDER
The numbers are drawn from a fixed seed, so that every run makes the same database (FOLDER/invoices.db) and the same
logo (FOLDER/logo.png).
"""
import random
import sqlite3
import struct
import sys
import zlib
from datetime import date, timedelta
from pathlib import Path

CUSTOMERS = [
    ("Alder & Sons", "12 Mill Lane, Northam"), ("Birchwood Ltd", "4 Quay Street, Southport"),
    ("Cedar Works", "88 High Road, Eastleigh"), ("Dunmore Trading", "3 Market Square, Westbury"),
    ("Elm Street Bakery", "21 Elm Street, Northam"), ("Fairfax Supplies", "7 Station Road, Eastleigh"),
]
ITEMS = [
    ("Oak shelf", 45.00), ("Brass hinge", 2.35), ("Pine board", 12.80), ("Wood glue", 6.99), ("Sanding sheet", 0.85),
    ("Varnish, 1 l", 18.50), ("Dowel pack", 3.20), ("Cabinet handle", 4.75), ("Drawer runner", 9.40),
]


def png(width, height, pixel):
    """A truecolour PNG of `pixel(x, y) -> (r, g, b)`, written with the standard library alone."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def logo(x, y):
    # A navy square with a gold band across it.
    return (212, 160, 23) if 26 <= y < 38 else (20, 40, 110)


def stamp(paid):
    # A green disc for a paid invoice, a red one for an unpaid one, on white.
    colour = (30, 140, 60) if paid else (200, 30, 30)
    return lambda x, y: colour if (x - 24) ** 2 + (y - 24) ** 2 <= 22 ** 2 else (255, 255, 255)


def main(folder):
    folder = Path(folder)
    rng = random.Random(20240301)
    connection = sqlite3.connect(folder / "invoices.db")
    connection.executescript("""
        DROP TABLE IF EXISTS Invoices;
        DROP TABLE IF EXISTS Lines;
        CREATE TABLE Invoices(InvoiceId INTEGER PRIMARY KEY, Customer TEXT, Address TEXT, InvoiceDate DATE,
                              DueDate DATE, Paid INTEGER, Stamp BLOB);
        CREATE TABLE Lines(LineId INTEGER PRIMARY KEY, InvoiceId INTEGER, Item TEXT, Quantity INTEGER,
                           UnitPrice DECIMAL(10,2), Amount DECIMAL(10,2));
    """)
    stamps = {paid: png(48, 48, stamp(paid)) for paid in (0, 1)}
    start = date(2024, 3, 1)
    line = 0
    for invoice in range(1001, 1009):
        customer, address = CUSTOMERS[rng.randrange(len(CUSTOMERS))]
        day = start + timedelta(days=rng.randrange(60))
        paid = rng.random() < 0.5
        connection.execute("INSERT INTO Invoices VALUES (?, ?, ?, ?, ?, ?, ?)",
                           (invoice, customer, address, day.isoformat(), (day + timedelta(days=30)).isoformat(),
                            int(paid), stamps[paid]))
        for item, price in rng.sample(ITEMS, rng.randrange(2, 7)):
            line += 1
            quantity = rng.randrange(1, 25)
            connection.execute("INSERT INTO Lines VALUES (?, ?, ?, ?, ?, ?)",
                               (line, invoice, item, quantity, price, round(quantity * price, 2)))
    connection.commit()
    connection.close()
    (folder / "logo.png").write_bytes(png(64, 64, logo))


if __name__ == "__main__":
    main(sys.argv[1])
