"""Makes the small sales database of the examples: regions, customers and a year of orders, and the shipments of a
year by continent and country, and by state within the United States, that the maps example draws.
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

COUNTRIES = ["United States", "Canada", "Mexico", "Brazil", "Argentina", "United Kingdom", "France", "Germany",
             "Spain", "Italy", "Sweden", "Norway", "Russian Federation", "China", "India", "Japan", "Australia",
             "South Africa", "Egypt", "Nigeria"]
# Each country's continent, as the maps example groups its countries.
CONTINENTS = {
    "North America": ["United States", "Canada", "Mexico"],
    "South America": ["Brazil", "Argentina"],
    "Europe": ["United Kingdom", "France", "Germany", "Spain", "Italy", "Sweden", "Norway", "Russian Federation"],
    "Asia": ["China", "India", "Japan"],
    "Oceania": ["Australia"],
    "Africa": ["South Africa", "Egypt", "Nigeria"],
}
CONTINENT_OF = {country: continent for continent, countries in CONTINENTS.items() for country in countries}
STATES = ["California", "Texas", "New York", "Florida", "Washington", "Oregon", "Nevada", "Arizona", "Colorado",
          "Montana", "Minnesota", "Illinois", "Ohio", "Georgia", "Pennsylvania", "Kansas", "Utah", "Maine"]


def shipments(rng):
    """A year of shipments: each country and each state several times, with amounts that spread their sums out. A
    shipment outside the United States has no state."""
    rows = []
    for country in COUNTRIES:
        for state in STATES if country == "United States" else [None]:
            for _ in range(rng.randrange(1, 6)):
                top = 400 if state else 2500
                rows.append((len(rows) + 1, CONTINENT_OF[country], country, state, round(rng.uniform(50, top), 2)))
    return rows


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
    connection.executescript("""
        DROP TABLE IF EXISTS Shipments;
        CREATE TABLE Shipments(ShipmentId INTEGER PRIMARY KEY, Continent TEXT, Country TEXT, State TEXT,
                               Amount DECIMAL(10,2));
    """)
    connection.executemany("INSERT INTO Shipments VALUES (?, ?, ?, ?, ?)", shipments(random.Random(20240102)))
    connection.commit()
    connection.close()


if __name__ == "__main__":
    main(sys.argv[1])
