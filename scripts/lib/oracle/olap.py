"""Random cubes over the data of data.py, and an OLAP grid of each in the report: one to three dimensions, each with
its levels over the sales (their categories, quantities, flags and names) or the customers linked to them, the
measures of every aggregation of the cube file, the dimensions of neither axis sliced at a member or at their whole,
the members of a dimension chosen, each alone, with its children or with all below it, and the measures on the
columns or sliced at one. The grid stands in the report header, or in the header of a group of the customers'
regions, where each group's grid is sliced at its region.

Every cell of each grid, its members' subtotals and the totals among them, is judged by SQL written here from the
cube's definition, over the same rows: the separated values of the first run and of the report saved with its data and
opened again with the database moved away, the workbook, XML and web page of every run, as the cross-tabs' are
(crosstab.compare_table), and each row's figures in the text of every run and in a PDF of one page.
"""

import os
import re
import subprocess
from fractions import Fraction
from pathlib import Path

import crosstab
import data
import design
import judge

ROOT = Path(__file__).resolve().parents[3]
# scripts/oracle names the build that has the program that places a grid in a saved report, as a script cannot.
OPTIONS_BUILD = os.environ.get("ZENTYR_OPTIONS_BUILD", os.environ.get("ZENTYR_PRESET", "checked"))
PLACE_PROGRAM = ROOT / "build" / OPTIONS_BUILD / "bin" / "olapgrid_place.exe"
CUBE_FILE = "sales.cube"
GRID_FILE = "grid.txt"
# The folder of the case, which the program puts in the connection text.
FOLDER = "@FOLDER@"

# The levels that a dimension may have: a table and column of each, the customers' through the link of the sales.
CUSTOMER_LEVELS = [("Region", "Customers", "Region"), ("Customer", "Customers", "Customer")]
GOODS_LEVELS = [("Category", "Sales", "Cat"), ("Quantity", "Sales", "Qty")]
MARK_LEVELS = [("Flag", "Sales", "Flag")]
ITEM_LEVELS = [("Category", "Sales", "Cat"), ("Name", "Sales", "Name")]
# The columns of flags, whose members are named True and False; and of texts that may end in blanks, which do not
# count, as the report's texts compare.
FLAGS = {"Sales.Flag"}
BLANKS_AFTER = {"Sales.Name"}
# The measures, one of each aggregation, and the count of the amounts, which leaves their nulls out.
MEASURES = [("Amount", "sum", "Amount"), ("Sales", "count", "Id"), ("Average", "average", "Amount"),
            ("Least", "minimum", "Amount"), ("Most", "maximum", "Qty"), ("Kinds", "distinct-count", "Cat"),
            ("Amounts", "count", "Amount")]
SQL_AGGREGATES = {"sum": "SUM({})", "count": "COUNT({})", "average": "AVG({})", "minimum": "MIN({})",
                  "maximum": "MAX({})", "distinct-count": "COUNT(DISTINCT {})"}
# Amounts are whole hundredths in the judge's database.
HUNDREDTHS = {"Amount"}
MOST_DIFFERENCES = 6


def wanted(rng):
    """Whether a case of a round is an OLAP grid: drawn apart from the case's own generator."""
    return rng.random() < 0.15


def make(rng):
    dimensions = []
    kinds = rng.sample(["Customer", "Goods", "Mark", "Item"], rng.randint(1, 3))
    for kind in kinds:
        if kind == "Customer":
            levels = CUSTOMER_LEVELS[:rng.choice([1, 2, 2])]
        elif kind == "Goods":
            levels = rng.sample(GOODS_LEVELS, rng.randint(1, 2))
        elif kind == "Mark":
            levels = list(MARK_LEVELS)
        else:
            # The sales' names, as many as the sales nearly: down or sliced, never across.
            levels = ITEM_LEVELS[rng.randint(0, 1):]
        dimensions.append({"name": kind, "levels": [list(level) for level in levels]})
    measures = [list(m) for m in MEASURES if m[1] != "count" or m[2] == "Id" or rng.random() < 0.5]
    cube = {"dimensions": dimensions, "measures": measures}
    # The axes: at least one dimension down; the measures across or sliced at one.
    names = [d["name"] for d in dimensions]
    rng.shuffle(names)
    rows, columns, slicer = [names[0]], [], []
    for name in names[1:]:
        target = [rows, columns, columns, slicer][rng.randrange(4)]
        (rows if name == "Item" and target is columns else target).append(name)
    grid = {"rows": rows, "columns": columns, "members": {}, "slices": {}}
    if not columns or rng.random() < 0.3:
        columns.append("Measures")
    else:
        grid["slices"]["Measures"] = rng.choice(measures)[0]
    grid["columns"] = columns
    grid["placement"] = "RH"
    for name in slicer:
        if name == "Customer" and rng.random() < 0.5:
            # In the header of a group of the regions, each group's grid sliced at its own.
            grid["placement"] = "GH1"
            grid["follow"] = name
        elif rng.random() < 0.6:
            grid["slices"][name] = "pick"
    # Chosen members, each alone, with its children or with all below it; drawn from the data when it is there.
    for name in rows + columns:
        if name != "Measures" and rng.random() < 0.5:
            # A member of the lowest level shows no more with its children.
            grid["members"][name] = [rng.choice([0, 1, 1, 2]) for _ in range(rng.randint(1, 3))]
    # Now and then every dimension of the axes has a selection, those of no chosen member one of their default
    # members, as a grid has once its members were chosen in the designer.
    grid["every_selection"] = rng.random() < 0.5
    return {"olap": {"cube": cube, "grid": grid, "seed": rng.random()}}


def dimension_of(cube, name):
    return next(d for d in cube["dimensions"] if d["name"] == name)


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def cube_text(cube):
    lines = ["zentyr-cube 1", "cube \"Sales\"", "fact Sales"]
    for name, aggregation, column in cube["measures"]:
        lines.append(f"measure {quoted(name)} {aggregation} {column}")
    for dimension in cube["dimensions"]:
        lines.append(f"dimension {quoted(dimension['name'])}")
        if any(table == "Customers" for _, table, _ in dimension["levels"]):
            lines.append("link Customers CustId CustId")
        for name, _, column in dimension["levels"]:
            lines.append(f"level {quoted(name)} {column}")
    return "\n".join(lines) + "\n"


class Cube:
    """The cube's members and cells by SQL over the judge's database, written from the cube's definition."""

    def __init__(self, olap, case_data):
        self.cube, self.grid = olap["cube"], olap["grid"]
        self.db = data.memory(case_data)

    def source(self):
        return "Sales JOIN Customers ON Customers.CustId = Sales.CustId" if any(
            table == "Customers" for d in self.cube["dimensions"] for _, table, _ in d["levels"]) else "Sales"

    def column(self, dimension, level):
        _, table, column = dimension_of(self.cube, dimension)["levels"][level]
        return f"{table}.{column}"

    @staticmethod
    def shown(column):
        """A column as the members' keys compare it."""
        return f"RTRIM({column}, ' ')" if column in BLANKS_AFTER else column

    def where(self, members):
        """The condition of members, each a dimension's name and its keys from the top level down."""
        parts, values = [], []
        for dimension, keys in members:
            for level, key in enumerate(keys):
                column = self.shown(self.column(dimension, level))
                if key is None:
                    parts.append(f"{column} IS NULL")
                else:
                    parts.append(f"{column} = ?")
                    values.append(key)
        return (" WHERE " + " AND ".join(parts) if parts else ""), values

    def children(self, dimension, keys):
        """The members below a member, in the order of their keys: of the facts, or of the linked table of the
        dimension, whose rows are its members whether facts name them or not."""
        column = self.column(dimension, len(keys))
        where, values = self.where([(dimension, keys)])
        linked = column.split(".")[0] != "Sales"
        rows = self.db.execute(f"SELECT DISTINCT {self.shown(column)} FROM "
                               f"{'Customers' if linked else self.source()}{where}", values).fetchall()
        flag = column in FLAGS
        return [tuple(keys) + (key,) for key in sorted((bool(row[0]) if flag and row[0] is not None else row[0]
                                                         for row in rows), key=member_order)]

    def cell(self, measure, members):
        """A measure of the facts of the members; none without a fact."""
        name, aggregation, column = next(m for m in self.cube["measures"] if m[0] == measure)
        where, values = self.where(members)
        if not self.db.execute(f"SELECT COUNT(*) FROM {self.source()}{where}", values).fetchone()[0]:
            return None
        value = self.db.execute(f"SELECT {SQL_AGGREGATES[aggregation].format('Sales.' + column)} "
                                f"FROM {self.source()}{where}", values).fetchone()[0]
        if value is None:
            return None
        if aggregation == "average" and column in HUNDREDTHS:
            total, count = self.db.execute(f"SELECT SUM(Sales.{column}), COUNT(Sales.{column}) FROM {self.source()}"
                                           f"{where}", values).fetchone()
            return Fraction(total, 100 * count)
        if aggregation == "average":
            total, count = self.db.execute(f"SELECT SUM(Sales.{column}), COUNT(Sales.{column}) FROM {self.source()}"
                                           f"{where}", values).fetchone()
            return Fraction(total, count)
        if column in HUNDREDTHS and aggregation in ("sum", "minimum", "maximum"):
            return Fraction(value, 100)
        return Fraction(value)


def member_order(key):
    """Members stand in the order of their keys: none first, then numbers, then texts as the user's locale orders
    them."""
    if key is None:
        return (0,)
    if isinstance(key, (int, float)):
        return (1, key)
    return (2, judge.text_key(key))


def chosen_members(olap, cube, name):
    """The members that a dimension of an axis shows, each with its mode: the grid's choice made concrete from the
    data, drawn from the case's seed, or the top level's members alone."""
    modes = olap["grid"]["members"].get(name)
    top = cube.children(name, ())
    if not modes or not top:
        return [(member, 0) for member in top], False
    rng = __import__("random").Random(f"{olap['seed']}:{name}")
    picked = rng.sample(top, min(len(modes), len(top)))
    return list(zip(picked, modes)), True


def positions(olap, cube, name):
    """The members of a dimension in their order on its axis: each chosen member, then those that it shows below it."""
    if name == "Measures":
        return [(m[0],) for m in cube.cube["measures"]]
    levels = len(dimension_of(cube.cube, name)["levels"])
    result = []

    def below(keys, depth):
        if len(keys) >= levels or depth == 0:
            return
        for child in cube.children(name, keys):
            result.append(child)
            below(child, depth - 1)

    members, _ = chosen_members(olap, cube, name)
    for member, mode in members:
        result.append(member)
        below(member, {0: 0, 1: 1, 2: levels}[mode])
    return result


def member_path(keys):
    """A member's path as a selection stores it: its keys, each after two backslashes."""
    return "".join("\\\\" + key_text(k) for k in keys)


def key_text(key):
    return "" if key is None else str(key)


def engine_name(dimension, keys):
    return f"[{dimension}]" + "".join("@" + key_text(k).replace("\\", "\\\\").replace("@", "\\@") for k in keys)


def slice_member(olap, cube, name):
    """The member at which a dimension of the slicer is fixed, drawn from the data: a member of its top level, or one
    below it."""
    rng = __import__("random").Random(f"{olap['seed']}:slice:{name}")
    top = cube.children(name, ())
    if not top:
        return None
    member = rng.choice(top)
    if len(dimension_of(cube.cube, name)["levels"]) > 1 and rng.random() < 0.4:
        below = cube.children(name, member)
        if below:
            member = rng.choice(below)
    return member


def description(olap, case_data):
    """The lines of the file that olapgrid_place reads."""
    cube = Cube(olap, case_data)
    grid = olap["grid"]
    lines = [f"connection\tolap:sqlite:CUBEFILE=\"{FOLDER}\\{CUBE_FILE}\";DATASOURCE=\"{FOLDER}\\data.db\";"
             f"CUBE=\"Sales\"", f"section\t{grid['placement']}", "rows\t" + "\t".join(grid["rows"]),
             "columns\t" + "\t".join(grid["columns"])]
    for name in grid["rows"] + grid["columns"]:
        members, chosen = chosen_members(olap, cube, name) if name != "Measures" else ([], False)
        if chosen:
            lines.append("members\t" + name + "".join(f"\t{member_path(m)}\t{mode}" for m, mode in members))
        elif name != "Measures" and grid.get("every_selection"):
            lines.append("members\t" + name)
    for name, member in grid["slices"].items():
        if name == "Measures":
            lines.append(f"slice\tMeasures\t[Measures]@{member}")
        else:
            keys = slice_member(olap, cube, name)
            if keys is not None:
                lines.append(f"slice\t{name}\t{engine_name(name, keys)}")
    if "follow" in grid:
        lines.append(f"follow\t{grid['follow']}\tCustomers.Region")
    return "\n".join(lines) + "\n"


def write_files(olap, case_data, folder):
    (folder / CUBE_FILE).write_text(cube_text(olap["cube"]), encoding="utf-8")
    (folder / GRID_FILE).write_text(description(olap, case_data), encoding="utf-8")


def build(lines, olap):
    """The statements after the tables are added: the details hidden, a group of the regions where the grid stands in
    its header, the report saved, given its grid by the program and opened again in the caller's variable."""
    lines.append("    report.Areas(\"D\").Sections(1).Suppress = True")
    if olap["grid"]["placement"] == "GH1":
        lines.append("    Set t = report.Database.Tables(2)")
        lines.append(f"    report.AddGroup 0, t.Fields.GetItemByName(\"Region\"), {design.EACH}, 0")
        lines.append("    report.Areas(\"GF1\").Sections(1).Suppress = True")
    lines.append("    report.Save folder & \"\\design.rpt\"")
    lines.append("    Set report = Nothing")
    program = quoted('"' + "Z:" + str(PLACE_PROGRAM).replace("/", "\\") + '" "')
    lines.append(f"    total = CreateObject(\"WScript.Shell\").Run({program} & folder & "
                 f"{quoted(chr(92) + 'design.rpt' + chr(34) + ' ' + chr(34))} & folder & "
                 f"{quoted(chr(92) + GRID_FILE + chr(34))}, 0, True)")
    lines.append("    If total <> 0 Then Err.Raise 5, \"oracle\", \"olapgrid_place answered \" & total")
    lines.append("    Set report = CreateObject(\"ZentyrDesignRunTime.Application.10\").OpenReport(folder & "
                 "\"\\design.rpt\")")


def tables(olap):
    return ["Sales", "Customers"] if olap["grid"]["placement"] == "GH1" else ["Sales"]


def side(olap, cube, names):
    """The positions of an axis: every combination of its dimensions' members, the outermost's slowest; each member of
    an outer dimension first heads the span of the inner ones' members alone, a position that ends with it."""
    lists = [positions(olap, cube, name) for name in names]
    return order_side(lists), lists


def order_side(lists):
    # An axis with a dimension of no members (a cube of no facts) has no combination of them, so no position: an
    # outer member that heads no span has no heading either.
    if not all(lists):
        return []

    def walk(prefix, index):
        if index == len(lists):
            return [prefix]
        result = []
        for member in lists[index]:
            line = prefix + (member,)
            if index + 1 < len(lists):
                result.append(line)
            result += walk(line, index + 1)
        return result
    return walk((), 0)


def level_columns(cube, name, members):
    """The levels that a dimension's members stand at: the lowest to the highest; the top level where it has no member
    (a cube without facts), whose group the grid still has."""
    if name == "Measures":
        return 0, 0
    depths = [len(m) for m in members]
    return (min(depths), max(depths)) if depths else (1, 1)


def caption(name, member):
    if name == "Measures":
        return member[0]
    key = member[-1]
    if key is None:
        return ""
    return str(key).rstrip(" ")


def labels_of(olap, cube, names, lists, line, previous):
    """A position's headings: each dimension's member in the place of its level, blank elsewhere; an outer member
    only where it changes."""
    labels = []
    for index, name in enumerate(names):
        low, high = level_columns(cube, name, lists[index])
        member = line[index] if index < len(line) else None
        depth = (len(member) if name != "Measures" else 0) if member is not None else None
        # An outer member's caption stands on its own heading alone, before its span.
        shown = member is not None and index + 1 == len(line)
        for level in range(low, high + 1):
            labels.append(caption(name, member) if shown and level == depth else "")
    return labels


def slices(olap, cube, group=None):
    """The members that fix the slicer's dimensions, and the measure when the measures are sliced."""
    members, measure = [], None
    for name, member in olap["grid"]["slices"].items():
        if name == "Measures":
            measure = member
        else:
            keys = slice_member(olap, cube, name)
            if keys is not None:
                members.append((name, keys))
    if group is not None:
        members.append((olap["grid"]["follow"], (group,)))
    return members, measure


def grids(olap, case_data):
    """Each grid that the report prints: one in the report header, or one for each region that the report's records
    group, in their order, whether the cube holds facts of it or not."""
    cube = Cube(olap, case_data)
    if olap["grid"]["placement"] == "RH":
        return cube, [None]
    # The report reads the customers alone, as it uses no field of the sales: each customer is a record.
    regions = sorted({row[0] for row in cube.db.execute("SELECT Region FROM Customers")}, key=member_order)
    return cube, regions


def label_count(cube, names, lists):
    """The fields of a line that an axis's headings take: one a level that each dimension shows."""
    return sum(high - low + 1 for low, high in (level_columns(cube, name, members)
                                                for name, members in zip(names, lists)))


def row_label_count(olap, case_data):
    cube = Cube(olap, case_data)
    return label_count(cube, olap["grid"]["rows"], [positions(olap, cube, name) for name in olap["grid"]["rows"]])


def expected(olap, case_data):
    """The heading lines and the table of every grid, one after another, as crosstab.compare_table takes them."""
    cube, groups = grids(olap, case_data)
    grid = olap["grid"]
    rows, row_lists = side(olap, cube, grid["rows"])
    columns, column_lists = side(olap, cube, grid["columns"])
    heading_lines = []
    for index, name in enumerate(grid["columns"]):
        low, high = level_columns(cube, name, column_lists[index])
        heading_lines += [(index, level) for level in range(low, high + 1)]
    label_fields = label_count(cube, grid["rows"], row_lists)
    every = []
    for group in groups:
        fixed, measure = slices(olap, cube, group)
        headings = [[""] * label_fields for _ in heading_lines]
        for previous, column in zip([None] + columns, columns):
            labels = labels_of(olap, cube, grid["columns"], column_lists, column, previous)
            for line, label in zip(headings, labels):
                line.append(label)
        table = []
        for previous, row in zip([None] + rows, rows):
            cells = []
            for column in columns:
                if len(row) < len(grid["rows"]) or len(column) < len(grid["columns"]):
                    # An outer member's heading holds no cells.
                    cells.append([""])
                    continue
                members = list(fixed)
                chosen = measure
                for name, member in list(zip(grid["rows"], row)) + list(zip(grid["columns"], column)):
                    if name == "Measures":
                        chosen = member[0]
                    else:
                        members.append((name, member))
                value = cube.cell(chosen, members)
                cells.append(["" if value is None else value])
            table.append((row, labels_of(olap, cube, grid["rows"], row_lists, row, previous), cells))
        every.append((headings, table))
    return every


def wider_than_a_sheet(olap, case_data):
    """Whether a grid's lines are wider than a workbook's sheet."""
    return any(len(line) > crosstab.SHEET_COLUMNS for headings, table in expected(olap, case_data)
               for line in headings + [labels + cells for _, labels, cells in table])


def describe(olap):
    grid = olap["grid"]
    dimensions = "; ".join(f"{d['name']} by {', '.join(level[0] for level in d['levels'])}"
                           for d in olap["cube"]["dimensions"])
    return (f"OLAP grid in {grid['placement']}: cube {dimensions}; rows {', '.join(grid['rows'])}; columns "
            f"{', '.join(grid['columns'])}; members {grid['members']}; slices {grid['slices']}"
            f"{'; following ' + grid['follow'] if 'follow' in grid else ''}")


# What the known faults of OLAP grids (known.py) need to know of a case.

def selected(olap):
    """The dimensions of the axes that keep a member selection."""
    grid = olap["grid"]
    axes = [name for name in grid["rows"] + grid["columns"] if name != "Measures"]
    return set(axes) if grid.get("every_selection") else set(grid["members"]) & set(axes)


def selection_before_none(olap):
    """Whether an axis holds a dimension with a selection before one without: the measures count as one without."""
    chosen = selected(olap)
    return any(name in chosen and any(later not in chosen for later in axis[index + 1:])
               for axis in (olap["grid"]["rows"], olap["grid"]["columns"]) for index, name in enumerate(axis))


def selection_across(olap):
    return bool(selected(olap) & set(olap["grid"]["columns"]))


def empty_outer_caption(olap, case_data):
    """Whether a member of no caption, a quantity of none, stands in an outer dimension of an axis."""
    cube = Cube(olap, case_data)
    return any(name != "Measures" and any(None in member for member in positions(olap, cube, name))
               for axis in (olap["grid"]["rows"], olap["grid"]["columns"]) for name in axis[:-1])


# The pages: the text export and the PDF, whose lines are the grids' lines as they print. A page is judged where the
# grids fit it whole, a line a heading or a row: each row's figures, in their order, are those of its cells that hold
# one, shown as the report formats them. The PDF prints an outer member's heading beside the first row of its span,
# and is judged where it is one page: the next repeats the column headings, and the caption of the row's outer
# member.
TEXT_OUTPUTS = {"text": "text.txt", "reopened-text": "reopened-text.txt", "rerun-text": "rerun-text.txt"}
PDF_OUTPUTS = {"pdf": "pdf.pdf", "reopened-pdf": "reopened-pdf.pdf"}
PAGE_CELLS = 6


def page_lines(path):
    if path.suffix == ".pdf":
        text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", str(path), "-"], check=True,
                              capture_output=True).stdout.decode("utf-8", "replace")
    else:
        text = path.read_text(encoding="utf-8", errors="replace")
    return [line.strip() for line in text.replace("\f", "\n").splitlines() if line.strip()]


def page_count(path):
    info = subprocess.run(["pdfinfo", str(path)], check=True, capture_output=True).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def page_rows(grids, beside):
    """The lines that the grids print: a heading line of any caption, or a row with its captions and figures, an
    outer member's heading on the line of its span's first row where it stands `beside` it. None where a grid is too
    wide for a page, or a row would print no text."""
    # A grid of no figure shows at most its headings, as a cross-tab of no figure does.
    if not any(cell[0] != "" for _, table in grids for _, _, cells in table for cell in cells):
        return None
    lines = []
    for headings, table in grids:
        if table and len(table[0][2]) > PAGE_CELLS:
            return None
        lines += [("heading", None, None) for line in headings if any(line)]
        held = []
        for index, (row, labels, cells) in enumerate(table):
            caption = next((label for label in labels if label), "")
            figures = [cell[0] for cell in cells if cell[0] != ""]
            outer = index + 1 < len(table) and len(table[index + 1][0]) > len(row)
            if beside and outer and not figures:
                held.append(caption)
                continue
            if not caption and not figures and not held:
                return None
            lines.append(("row", [c for c in held + [caption] if c], figures))
            held = []
    return lines


def figures_of(line, captions):
    """The figures at the end of a printed row, after its captions, which the page may cut to their cells."""
    text = line
    for caption in captions:
        for size in range(len(caption), 0, -1):
            if text.startswith(caption[:size]):
                text = text[size:].lstrip()
                break
    return text.split()


def compare_pages(folder, grids, done):
    from compare import Difference, csv_shown, shown_matches

    differences = []
    for outputs, beside in ((TEXT_OUTPUTS, False), (PDF_OUTPUTS, True)):
        due = page_rows(grids, beside)
        if due is None:
            continue
        for name, file in outputs.items():
            if name not in done or (beside and page_count(folder / file) > 1):
                continue
            lines = page_lines(folder / file)
            if len(lines) != len(due):
                differences.append(Difference(name, "count", f"{len(lines)} lines where {len(due)} are due: "
                                                             f"{lines[:MOST_DIFFERENCES]}"))
                continue
            for index, ((kind, captions, figures), line) in enumerate(zip(due, lines)):
                if kind != "row":
                    continue
                shown = figures_of(line, captions)
                if len(shown) != len(figures) or not all(shown_matches(w, g) for w, g in zip(figures, shown)):
                    # A row that prints no figure is marked apart from one that prints others.
                    differences.append(Difference(name, "cell", f"line {index + 1}: expected {' '.join(captions)} "
                                                                f"{[csv_shown(w) for w in figures]}, found {line}",
                                                  "X" if shown else "blank"))
                    if len(differences) >= MOST_DIFFERENCES:
                        break
    return differences
