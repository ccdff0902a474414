"""Makes the small sales database of the example: regions, customers and a year of orders.
usage: make_sales_db.py FILE
The numbers are drawn from a fixed seed, so that every run makes the same database.
"""
import random
import sqlite3
import sys
from datetime import date, timedelta

REGIONS = ["North", "South", "East", "West"]
CUSTOMERS = [
    ("Alder & Sons", "North"), ("Birchwood Ltd", "North"), ("Cedar Works", "South"), ("Dunmore Trading", "South"),
    ("Elm Street Bakery", "East"), ("Fairfax Supplies", "East"), ("Grange Hardware", "West"), ("Hollis Foods", "West"),
    ("Ivywood Crafts", "North"), ("Juniper Cafe", "South"), ("Kestrel Garage", "East"), ("Larch Books", "West"),
]


def main(path):
    rng = random.Random(20240101)
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS Orders;
        CREATE TABLE Orders(OrderId INTEGER PRIMARY KEY, Region TEXT, Customer TEXT, OrderDate DATE,
                            Quantity INTEGER, Amount DECIMAL(10,2));
    """)
    start = date(2024, 1, 1)
    rows = []
    for order in range(1, 121):
        customer, region = CUSTOMERS[rng.randrange(len(CUSTOMERS))]
        day = start + timedelta(days=rng.randrange(366))
        quantity = rng.randrange(1, 40)
        amount = round(quantity * rng.uniform(8, 60), 2)
        rows.append((order, region, customer, day.isoformat(), quantity, amount))
    connection.executemany("INSERT INTO Orders VALUES (?, ?, ?, ?, ?, ?)", rows)
    connection.commit()
    connection.close()


if __name__ == "__main__":
    main(sys.argv[1])
