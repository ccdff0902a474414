"""Makes the facts of the benchmark's cube: stores(id, region, name) and facts(id, store_id, year, quarter, category,
product, customer, amount), the facts in shuffled order.
usage: make_olap_facts.py FILE ROWS
Five regions of nine stores each, two categories of five products each, three years of four quarters; each fact takes
a store, a product, a quarter and one of 20,000 customers at random, from a fixed seed, so that every run makes the
same table.
"""
import random
import sqlite3
import sys

REGIONS = 5
STORES_A_REGION = 9
CATEGORIES = 2
PRODUCTS_A_CATEGORY = 5
YEARS = (2023, 2024, 2025)
CUSTOMERS = 20_000


def stores():
    return [(store + 1, f"Region {store // STORES_A_REGION + 1}", f"Store {store + 1:02d}")
            for store in range(REGIONS * STORES_A_REGION)]


def facts(count, rng):
    order = list(range(1, count + 1))
    rng.shuffle(order)
    store_count = REGIONS * STORES_A_REGION
    for id in order:
        product = rng.randrange(CATEGORIES * PRODUCTS_A_CATEGORY)
        yield (id, rng.randrange(store_count) + 1, rng.choice(YEARS), rng.randrange(4) + 1,
               f"Category {chr(ord('A') + product // PRODUCTS_A_CATEGORY)}", f"Product {product + 1:02d}",
               rng.randrange(CUSTOMERS), rng.randrange(100, 100000) / 100)


def main(path, count):
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS stores;
        DROP TABLE IF EXISTS facts;
        CREATE TABLE stores(id INTEGER PRIMARY KEY, region TEXT, name TEXT);
        CREATE TABLE facts(id INTEGER, store_id INTEGER, year INTEGER, quarter INTEGER, category TEXT, product TEXT,
            customer INTEGER, amount DECIMAL(10,2));
    """)
    connection.executemany("INSERT INTO stores VALUES (?, ?, ?)", stores())
    connection.executemany("INSERT INTO facts VALUES (?, ?, ?, ?, ?, ?, ?, ?)", facts(count, random.Random(10)))
    connection.commit()
    connection.close()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
