"""Judges the wide cross-tab of tests/scripts/crosstab_wide.vbs by SQL.
usage: crosstab_wide.py sales FILE ANSWER                  the sales of the examples
       crosstab_wide.py judge-pdf DATABASE PDF ANSWER
       crosstab_wide.py judge-text DATABASE TEXT ANSWER    the text export
       crosstab_wide.py judge-html DATABASE FOLDER ANSWER  the viewer's pages, FOLDER/page-1.html and on
Each writes its answer (for a judge what differs, after "FAILED: ") to the file ANSWER, then a line "end".

The cross-tab shows regions and their customers down and the months of the order dates across ("M1" to "M12", in the
order of their names), with the sum of the amounts and the number of orders in each cell; a subtotal a region, the
months' totals and the grand total. It is wider than a sheet: the months go on over the following sheets.
"""
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "examples"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from crosstab_figures import PageFigures  # noqa: E402
from crosstab_figures import shown_figure  # noqa: E402
from crosstab_figures import trailing_figures as figures_at_end  # noqa: E402

MONTH = "('M' || CAST(substr(OrderDate, 6, 2) AS INTEGER))"
# The places that the page gives each figure of a cell: the sum, then the count.
PLACES = [2, 0]


def expected(database):
    """The column headings, and for each row of the grid in order its figures by heading: (sum, count) or None."""
    import sqlite3
    connection = sqlite3.connect(database)
    months = [m for (m,) in connection.execute(f"SELECT DISTINCT {MONTH} FROM Orders ORDER BY 1")]

    def cells(where, arguments):
        found = {}
        for month in months + [None]:
            condition = where + ("" if month is None else f" AND {MONTH} = '{month}'")
            total, count = connection.execute(
                f"SELECT sum(Amount), count(OrderId) FROM Orders WHERE {condition}", arguments).fetchone()
            found[month or "Total"] = (total or 0, count)
        return found

    rows = []
    for (region,) in connection.execute("SELECT DISTINCT Region FROM Orders ORDER BY Region").fetchall():
        for (customer,) in connection.execute(
                "SELECT DISTINCT Customer FROM Orders WHERE Region = ? ORDER BY Customer", (region,)).fetchall():
            rows.append((f"{region} {customer}", cells("Region = ? AND Customer = ?", (region, customer))))
        rows.append((f"{region} total", cells("Region = ?", (region,))))
    rows.append(("grand total", cells("1", ())))
    return months + ["Total"], rows


def trailing_figures(words):
    return figures_at_end(" ".join(words))


def judge_slices(slices, database, what):
    """`slices`: for each block of columns, its headings and its lines of figures in order, two lines a row of the
    grid. Every month and the total must be in one block, every block must hold every row."""
    headings, rows = expected(database)
    seen = [heading for columns, _ in slices for heading in columns]
    if sorted(seen) != sorted(headings):
        return f"FAILED: the {what} has the columns {seen}; SQL gives {headings}"
    for columns, lines in slices:
        if len(lines) != len(PLACES) * len(rows):
            return (f"FAILED: the {what}'s columns {columns} have {len(lines)} lines of figures; SQL gives "
                    f"{len(PLACES) * len(rows)}")
        for at, (name, cells) in enumerate(rows):
            for figure, places in enumerate(PLACES):
                wanted = [shown_figure(cells[column][figure], places) for column in columns]
                shown = lines[len(PLACES) * at + figure]
                if shown != wanted:
                    return (f"FAILED: the {what}'s row of {name} shows {shown} in the columns {columns} as figure "
                            f"{figure + 1}; SQL gives {wanted}")
    return f"agree: {len(rows)} rows in {len(slices)} blocks of columns"


def slices_of(pages, headings):
    """The blocks of columns of the pages: a page whose line of headings names the columns of a block before goes on
    with that block's rows, so that the sheets across of every page down add to their own blocks; a page without
    headings goes on with the block of the page before."""
    slices = []
    block = None
    for page in pages:
        columns = None
        for line in page:
            words = line.split()
            if words and all(word in headings for word in words):
                columns = words
                break
        if columns is not None:
            block = next((found for found in slices if found[0] == columns), None)
            if block is None:
                block = (columns, [])
                slices.append(block)
        if block is None:
            continue
        for line in page:
            figures = trailing_figures(line.split())
            if figures and len(figures) == len(block[0]):
                block[1].append(figures)
    return slices


def judge_pdf(database, pdf):
    headings, _ = expected(database)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    pages = [page.splitlines() for page in text.split("\f") if page.strip()]
    if len(pages) < 2:
        return f"FAILED: the PDF has {len(pages)} pages; the grid is wider than a sheet"
    answer = judge_slices(slices_of(pages, headings), database, "PDF")
    return answer if answer.startswith("FAILED") else f"{answer} on {len(pages)} pages"


def html_lines(path):
    """The lines of a viewer's page, top to bottom: the texts of the objects that stand at one height, left to right."""
    reader = PageFigures()
    reader.feed(Path(path).read_text(encoding="utf-8"))
    rows = {}
    for top, left, text in reader.objects:
        if text.strip():
            rows.setdefault(round(top, 1), []).append((left, text.strip()))
    return [" ".join(text for _, text in sorted(rows[top])) for top in sorted(rows)]


def judge_html(database, folder):
    """The viewer's pages, judged as the PDF's sheets are: every block of columns holds every row."""
    headings, _ = expected(database)
    paths = sorted(Path(folder).glob("page-*.html"), key=lambda page: int(page.stem.split("-")[1]))
    if not paths:
        return f"FAILED: no pages in {folder}"
    answer = judge_slices(slices_of([html_lines(path) for path in paths], headings), database, "pages")
    return answer if answer.startswith("FAILED") else f"{answer} on {len(paths)} pages"


def judge_text(database, path):
    """One line a row of the grid under one line of the column headings, each heading standing over the right edge of
    its sum, the count after the sum; a cell without orders shows both as 0, as the page does."""
    import re
    headings, rows = expected(database)
    lines = [line for line in Path(path).read_text(encoding="utf-8").splitlines() if line.strip()]
    if not lines or lines[0].split() != headings:
        return f"FAILED: the text's first line is not the column headings {headings}: {lines[:1]}"
    edges = [match.end() for match in re.finditer(r"\S+", lines[0])]
    if len(lines) != 1 + len(rows):
        return f"FAILED: the text has {len(lines) - 1} rows; SQL gives {len(rows)}"
    for line, (name, cells) in zip(lines[1:], rows):
        words = [(match.end(), match.group()) for match in re.finditer(r"\S+", line)]
        for heading, edge in zip(headings, edges):
            at = next((i for i, (end, _) in enumerate(words) if end == edge), None)
            total, count = cells[heading]
            if at is None or at + 1 >= len(words):
                return f"FAILED: the text's row of {name} shows no sum and count under {heading}: {line!r}"
            shown = trailing_figures([words[at][1], words[at + 1][1]])
            wanted = [shown_figure(total, PLACES[0]), shown_figure(count, PLACES[1])]
            if shown != wanted:
                return f"FAILED: the text's row of {name} shows {shown} under {heading}; SQL gives {wanted}"
    return f"agree: {len(rows)} rows"


def main(arguments):
    *inputs, out = arguments
    if inputs[0] == "sales":
        import make_sales_db
        make_sales_db.main(inputs[1])
        answer = "made"
    elif inputs[0] == "judge-pdf":
        answer = judge_pdf(inputs[1], inputs[2])
    elif inputs[0] == "judge-html":
        answer = judge_html(inputs[1], inputs[2])
    else:
        answer = judge_text(inputs[1], inputs[2])
    Path(out).write_text(answer + "\nend\n")


if __name__ == "__main__":
    main(sys.argv[1:])
