"""Makes the benchmark's sales table: sales(id, region, customer, sold, qty, price), in shuffled order.
usage: make_sales_table.py FILE ROWS REGIONS
Each row takes a region and one of 5,000 customers at random, from a fixed seed, so that every run makes the same
table; the first rows by id take each region and each customer once, so that a table of enough rows has all of them.
The rows are stored in no useful order: a report that groups or sorts them must do the work itself.
"""
import random
import sqlite3
import sys
from datetime import date, timedelta

CUSTOMERS = 5000
FIRST_DAY = date(2024, 1, 1)
DAYS = 366


def rows(count, regions, rng):
    order = list(range(1, count + 1))
    rng.shuffle(order)
    days = [(FIRST_DAY + timedelta(days=day)).isoformat() for day in range(DAYS)]
    for id in order:
        region = id - 1 if id <= regions else rng.randrange(regions)
        customer = id - 1 if id <= CUSTOMERS else rng.randrange(CUSTOMERS)
        yield (id, f"Region {region:06d}", f"Customer {customer:04d}", days[rng.randrange(DAYS)],
               rng.randrange(1, 50), rng.randrange(100, 100000) / 100)


def main(path, count, regions):
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS sales;
        CREATE TABLE sales(id INTEGER, region TEXT, customer TEXT, sold DATE, qty INTEGER, price DECIMAL(10,2));
    """)
    connection.executemany("INSERT INTO sales VALUES (?, ?, ?, ?, ?, ?)", rows(count, regions, random.Random(10)))
    connection.commit()
    connection.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
