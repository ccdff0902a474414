"""Makes the tables of tests/scripts/crosstab_own_groups.vbs and judges its cross-tab by SQL.
usage: crosstab_own_groups.py sales FILE ANSWER          the sales of the examples
       crosstab_own_groups.py made-up SEED FILE ANSWER   orders of customers some of whom have no name, equal amounts
       crosstab_own_groups.py groups DATABASE ANSWER     the customers that the named groups hold, "first|second|last"
       crosstab_own_groups.py judge DATABASE CSV ANSWER
       crosstab_own_groups.py judge-pdf DATABASE PDF ANSWER
       crosstab_own_groups.py judge-html DATABASE FOLDER ANSWER   the viewer's pages, FOLDER/page-1.html and on
Each writes its answer (for a judge what differs, after "FAILED: ") to the file ANSWER, then a line "end".

The cross-tab shows the customers down and the regions across, with the sum of the amounts and the number of orders in
each cell. Its customers stand in two named groups in the order given: "Pair", the first two customers by name, and
"Last", the last one; every other customer keeps a group of its own, headed by its name, after the named groups in
the customers' order (the orders of no customer first, headed by nothing). The regions' totals and the grand total
come last, each row's total in the last column.
"""
import csv
import random
import sqlite3
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "examples"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from crosstab_figures import close, shown_figure, trailing_figures  # noqa: E402
from crosstab_wide import html_lines  # noqa: E402

# The places that the page gives each figure of a cell: the sum, then the count.
PLACES = [2, 0]


def made_up(seed, path):
    """Few orders of six customers, one of them without a name, in three regions, so that many cells are empty; the
    amounts drawn from a few values, so that sums tie."""
    rng = random.Random(seed)
    connection = sqlite3.connect(path)
    connection.executescript("""
        DROP TABLE IF EXISTS Orders;
        CREATE TABLE Orders(OrderId INTEGER PRIMARY KEY, Region TEXT, Customer TEXT, OrderDate DATE,
                            Quantity INTEGER, Amount DECIMAL(10,2));
    """)
    customers = ["Ash", "Beech", "Cherry", "Damson", "Elder", None]
    rows = []
    for order in range(1, 31 + rng.randrange(30)):
        rows.append((order, rng.choice(["Inland", "Coast", "Hills"]), rng.choice(customers), "2024-05-01",
                     rng.randrange(1, 5), rng.choice([10.0, 12.5, 25.25, 99.99])))
    connection.executemany("INSERT INTO Orders VALUES (?, ?, ?, ?, ?, ?)", rows)
    connection.commit()
    connection.close()


def named_customers(connection):
    customers = [c for (c,) in connection.execute(
        "SELECT DISTINCT Customer FROM Orders WHERE Customer IS NOT NULL ORDER BY Customer")]
    return customers[:2], customers[-1:]


def expected(database):
    """The regions, and each row of the grid in order: its heading and, for every region and then the total, its
    (sum, count), or None where the row has no order there."""
    connection = sqlite3.connect(database)
    regions = [r for (r,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region")]
    pair, last = named_customers(connection)

    def cells(where, arguments):
        found = []
        for region in regions + [None]:
            condition = where + ("" if region is None else " AND Region = ?")
            total, count = connection.execute(f"SELECT sum(Amount), count(OrderId) FROM Orders WHERE {condition}",
                                              arguments + (() if region is None else (region,))).fetchone()
            found.append(None if count == 0 else (total, count))
        return found

    named = pair + last
    marks = ", ".join("?" * len(named))
    rows = [("Pair", cells("Customer IN (?, ?)", tuple(pair))), ("Last", cells("Customer = ?", tuple(last)))]
    if connection.execute("SELECT count(*) FROM Orders WHERE Customer IS NULL").fetchone()[0]:
        rows.append(("", cells("Customer IS NULL", ())))
    for (customer,) in connection.execute(f"SELECT DISTINCT Customer FROM Orders WHERE Customer NOT IN ({marks}) "
                                          "ORDER BY Customer", tuple(named)):
        rows.append((customer, cells("Customer = ?", (customer,))))
    rows.append(("Total", cells("1", ())))
    return regions, rows


def judge(database, separated):
    """A line of headings, the regions and "Total" over each cell's sum; then a line a row, its heading first."""
    regions, rows = expected(database)
    with open(separated, newline="", encoding="utf-8") as file:
        lines = list(csv.reader(file))
    if len(lines) != 1 + len(rows):
        return f"FAILED: the separated values have {len(lines)} lines, not the headings and {len(rows)} rows"
    heading = [""] + [text for region in regions + ["Total"] for text in [region] + [""] * (len(PLACES) - 1)]
    if lines[0] != heading:
        return f"FAILED: the column headings are {lines[0]}, not {heading}"
    for (name, cells), line in zip(rows, lines[1:]):
        if line[:1] != [name]:
            return f"FAILED: a row is headed {line[:1]}, not {[name]}"
        if len(line) != 1 + len(PLACES) * len(cells):
            return f"FAILED: the row of {name!r} has {len(line)} fields: {line}"
        for column, cell in enumerate(cells):
            figures = line[1 + len(PLACES) * column:1 + len(PLACES) * (column + 1)]
            # A cell without orders shows its sum and count as 0, as the page does.
            for text, value in zip(figures, cell or (0, 0)):
                if not close(text, value):
                    return f"FAILED: {name!r}'s column {column + 1} shows {figures}; SQL gives {cell}"
    return f"agree: {len(rows)} rows"


def judge_lines(lines, database, what):
    """`lines`: the texts of a page's lines in order. Each row of the grid stands as two lines that end with its sums
    and its counts in every column (0 where it has no order), the first beginning with the first word of the row's
    heading."""
    regions, rows = expected(database)
    if not any(line.split() == regions + ["Total"] for line in lines):
        return f"FAILED: the {what} has no line of the columns {regions + ['Total']}"
    figures = [(line, trailing_figures(line)) for line in lines]
    figures = [(line, shown) for line, shown in figures if len(shown) == len(regions) + 1]
    if len(figures) != len(PLACES) * len(rows):
        return f"FAILED: the {what} has {len(figures)} lines of figures; SQL gives {len(PLACES) * len(rows)}"
    for at, (name, cells) in enumerate(rows):
        # A heading too long for its column goes on below.
        line = figures[len(PLACES) * at][0].strip()
        if name and line.split()[0] != name.split()[0]:
            return f"FAILED: the {what}'s row {at + 1} is {line!r}, not headed {name!r}"
        if not name and not line[:1].isdigit() and not line.startswith("-"):
            return f"FAILED: the {what}'s row {at + 1} of the orders of no customer is headed: {line!r}"
        for figure, places in enumerate(PLACES):
            wanted = [shown_figure(cell[figure] if cell else 0, places) for cell in cells]
            shown = figures[len(PLACES) * at + figure][1]
            if shown != wanted:
                return f"FAILED: the {what}'s row of {name!r} shows {shown} as figure {figure + 1}; SQL gives {wanted}"
    return f"agree: {len(rows)} rows"


def judge_pdf(database, pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    return judge_lines(text.splitlines(), database, "PDF")


def judge_html(database, folder):
    paths = sorted(Path(folder).glob("page-*.html"), key=lambda page: int(page.stem.split("-")[1]))
    if not paths:
        return f"FAILED: no pages in {folder}"
    answer = judge_lines([line for path in paths for line in html_lines(path)], database, "pages")
    return answer if answer.startswith("FAILED") else f"{answer} on {len(paths)} pages"


def main(arguments):
    *inputs, out = arguments
    if inputs[0] == "sales":
        import make_sales_db
        make_sales_db.main(inputs[1])
        answer = "made"
    elif inputs[0] == "made-up":
        made_up(int(inputs[1]), inputs[2])
        answer = f"made from seed {inputs[1]}"
    elif inputs[0] == "groups":
        pair, last = named_customers(sqlite3.connect(inputs[1]))
        answer = "|".join(pair + last)
    elif inputs[0] == "judge-html":
        answer = judge_html(inputs[1], inputs[2])
    elif inputs[0] == "judge-pdf":
        answer = judge_pdf(inputs[1], inputs[2])
    else:
        answer = judge(inputs[1], inputs[2])
    Path(out).write_text(answer + "\nend\n")


if __name__ == "__main__":
    main(sys.argv[1:])
