"""Makes the made-up table of the charts example: each region's sales of three years, month by month, in whole
amounts; each year's sum is large enough for its part of a stacked bar to carry its figure.
usage: make_yearly_sales_db.py FILE
"""
import sqlite3
import sys

YEARLY = {
    "East": (3100, 2600, 4200),
    "North": (4500, 3800, 3000),
    "South": (2200, 3400, 2900),
    "West": (2800, 4100, 3600),
}
YEARS = (2022, 2023, 2024)
# The months' shares of a year, in twentieths: more sold before the winter holidays.
SHARES = (1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 3, 3)


def main(path):
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS YearlySales;
        CREATE TABLE YearlySales(Region TEXT, Year TEXT, Month TEXT, Amount DECIMAL(10,2));
    """)
    rows = []
    for region, totals in YEARLY.items():
        for year, total in zip(YEARS, totals):
            for month, share in enumerate(SHARES, 1):
                rows.append((region, str(year), f"{month:02d}", total * share // sum(SHARES)))
    connection.executemany("INSERT INTO YearlySales VALUES (?, ?, ?, ?)", rows)
    connection.commit()
    connection.close()


if __name__ == "__main__":
    main(sys.argv[1])
