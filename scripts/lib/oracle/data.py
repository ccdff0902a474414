"""Random data for one report: a table of sales, and the customers and regions that it links to.

Every value is drawn from the case's own random generator, so that a seed makes the same database again. Amounts are
whole hundredths, so that sums computed by SQL are exact; a few of them are null, and many repeat, so that groups tie.
"""

import datetime
import random
import sqlite3

# Letters that a user types, accents and blanks among them.
SYLLABLES = ["an", "be", "ca", "dé", "el", "fo", "gü", "ha", "io", "jo", "ka", "lu", "mö", "na", "ñe", "or", "pa",
             "qu", "ré", "sa", "tå", "ul", "vi", "wa", "xe", "yo", "zo", "ço"]
CATEGORIES = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"]
REGIONS = ["North", "South", "East", "West", "Centre"]

FIRST_DAY = datetime.date(2021, 11, 1)
DAYS = 900


def word(rng, syllables=2):
    return "".join(rng.choice(SYLLABLES) for _ in range(syllables))


def name(rng):
    """A name of one or two words, capitalised as people write them, now and then with a trailing blank."""
    words = [word(rng, rng.randint(1, 3)).capitalize() for _ in range(rng.choice([1, 1, 2]))]
    text = " ".join(words)
    return text + " " if rng.random() < 0.05 else text


def amount(rng, pool):
    """Hundredths: a value of the pool (a tie), a fresh one, now and then a negative one, or null."""
    roll = rng.random()
    if roll < 0.08:
        return None
    if roll < 0.45 and pool:
        return rng.choice(pool)
    value = rng.randint(-5000, 300000) if rng.random() < 0.1 else rng.randint(0, 300000)
    pool.append(value)
    return value


def make(rng):
    """The data of one case, as plain lists: it is written to SQLite by write() and kept in the case file."""
    customers_count = rng.randint(2, 9)
    regions = rng.sample(REGIONS, rng.randint(2, len(REGIONS)))
    names = set()
    while len(names) < customers_count:
        names.add(name(rng).strip())
    customers = [[i + 1, n, rng.choice(regions)] for i, n in enumerate(sorted(names))]
    regions_rows = [[r, name(rng).strip()] for r in regions]
    categories = rng.sample(CATEGORIES, rng.randint(2, 6))
    rows = rng.choice([rng.randint(0, 4), rng.randint(5, 40), rng.randint(40, 140)])
    pool = []
    day_span = rng.choice([40, 200, DAYS])
    sales = []
    for i in range(rows):
        day = FIRST_DAY + datetime.timedelta(days=rng.randrange(day_span))
        stamp = datetime.datetime.combine(FIRST_DAY + datetime.timedelta(days=rng.randrange(day_span)),
                                          datetime.time(rng.randrange(24), rng.randrange(60), rng.randrange(60)))
        quantity = None if rng.random() < 0.06 else rng.randint(1, 12)
        sales.append([i + 1, name(rng), rng.choice(categories), amount(rng, pool), quantity, day.isoformat(),
                      stamp.isoformat(sep=" "), rng.randint(0, 1), rng.choice(customers)[0]])
    # The rows reach the database in no particular order.
    rng.shuffle(sales)
    add_refunds(sales)
    add_parents(customers)
    return {"sales": sales, "customers": customers, "regions": regions_rows}


# The share of cases whose sales are mostly refunds, so that their totals are often negative: a percentage of a
# negative total falls as the group's own total rises.
REFUNDS = 0.2


def add_refunds(sales):
    """Makes most amounts of some cases negative. Drawn from the sales alone, so that the case's other draws stay as
    they were."""
    rng = random.Random("refunds:" + repr(sales))
    if rng.random() >= REFUNDS:
        return
    for row in sales:
        if row[3] is not None and rng.random() < 0.75:
            row[3] = -row[3]


def add_parents(customers):
    """Each customer's parent in a tree of customers: none, itself, one that does not exist, or an earlier one, so
    that the tree has no cycle. Drawn from the customers alone, so that the case's other draws stay as they were."""
    rng = random.Random(repr(customers))
    for row in customers:
        roll = rng.random()
        if roll < 0.15 or row[0] == 1:
            parent = None
        elif roll < 0.25:
            parent = row[0]
        elif roll < 0.35:
            parent = 99
        else:
            parent = rng.randint(1, row[0] - 1)
        row.append(parent)


def customer_rows(data):
    """Four values a row; a case kept before the parents came has three."""
    return [(list(row) + [None])[:4] for row in data["customers"]]


SCHEMA = [
    "CREATE TABLE Sales (Id INTEGER, Name VARCHAR(30), Cat VARCHAR(12), Amount NUMERIC, Qty INTEGER, Day DATE, "
    "Stamp DATETIME, Flag BOOLEAN, CustId INTEGER)",
    "CREATE TABLE Customers (CustId INTEGER, Customer VARCHAR(30), Region VARCHAR(12), Parent INTEGER)",
    "CREATE TABLE Regions (Region VARCHAR(12), Manager VARCHAR(30))",
]


def write(data, path):
    db = sqlite3.connect(path)
    for statement in SCHEMA:
        db.execute(statement)
    db.executemany("INSERT INTO Sales VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   [[*r[:3], None if r[3] is None else r[3] / 100, *r[4:]] for r in data["sales"]])
    db.executemany("INSERT INTO Customers VALUES (?, ?, ?, ?)", customer_rows(data))
    db.executemany("INSERT INTO Regions VALUES (?, ?)", data["regions"])
    db.commit()
    db.close()


def memory(data):
    """The same data in an in-memory SQLite database, for the judge; amounts stay whole hundredths there."""
    db = sqlite3.connect(":memory:")
    for statement in SCHEMA:
        db.execute(statement)
    db.executemany("INSERT INTO Sales VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", data["sales"])
    db.executemany("INSERT INTO Customers VALUES (?, ?, ?, ?)", customer_rows(data))
    db.executemany("INSERT INTO Regions VALUES (?, ?)", data["regions"])
    return db
