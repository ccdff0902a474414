"""Random cross-tabs over the data of data.py: one to three groups down and one or two across, on texts, flags, whole
numbers, amounts, the periods of dates and of date-times and the times of day, ascending, descending or in named
groups (the rest in one group or each in its own), and one to three summaries in each cell, a share of the column's total among them; now and then a group's
subtotal, a grand total, or the empty rows and columns are suppressed. The report holds the cross-tab alone, in its
header; its separated values, before and after it is saved with its data and opened with the database moved away, are
judged cell by cell, subtotal and grand total, by SQL over the records of each cell (judge.Totals), and so are the
headings of its rows and columns.
"""

import functools
import os
from fractions import Fraction
from pathlib import Path

import data
import design
import judge
from compare import EXCEL_OUTPUTS, HTML_OUTPUTS, XML_OUTPUTS, Difference, csv_matches, csv_shown, shown_matches

ROOT = Path(__file__).resolve().parents[3]
# Fields that a cross-tab groups on, and the periods that a date is grouped by most often (daily, monthly, quarterly,
# annually); make() draws the others, and the date-times, now and then.
GROUP_FIELDS = ["Sales.Cat", "Customers.Region", "Customers.Customer", "Sales.Flag", "Sales.Qty", "Sales.Day"]
DATE_PERIODS = [0, 4, 4, 5, 7]
# Fields that make() puts in place of another now and then.
MORE_GROUP_FIELDS = ["Sales.Name", "Sales.Amount", "Regions.Manager"]
# Summaries of a cell: sum, average, count, distinct count, maximum and minimum, and the sum as a percentage of its
# column's total (the summary type of a share of the column).
SHARE_OF_COLUMN = 19
SUMMARIES = [(0, "Sales.Amount"), (1, "Sales.Amount"), (6, "Sales.Amount"), (9, "Sales.Amount"),
             (9, "Customers.Customer"), (4, "Sales.Amount"), (5, "Sales.Amount"), (4, "Sales.Qty"),
             (5, "Sales.Qty"), (6, "Sales.Cat"), (1, "Sales.Qty"), (SHARE_OF_COLUMN, "Sales.Amount")]
CSV_OUTPUTS = {"csv": "csv.csv", "reopened-csv": "reopened-csv.csv"}
# The switches of the style that leave rows or columns out, by the cross-tab's automation names: the total column
# (each row's grand total), the total row, and the rows and columns whose every cell is empty.
STYLE_SWITCHES = {"row_grand": "EnableSuppressRowGrandTotals", "column_grand": "EnableSuppressColumnGrandTotals",
                  "empty_rows": "EnableSuppressEmptyRows", "empty_columns": "EnableSuppressEmptyColumns"}
MOST_DIFFERENCES = 6
# A group in named groups whose other records keep their own groups ("others" of the group), and the program of the
# build that gives a saved report's cross-tab that, as a script cannot.
OWN_GROUPS = "own"
# scripts/oracle names the build that has it, which for a shipped server is the checked build of its word size.
OPTIONS_BUILD = os.environ.get("ZENTYR_OPTIONS_BUILD", os.environ.get("ZENTYR_PRESET", "checked"))
OPTIONS_PROGRAM = ROOT / "build" / OPTIONS_BUILD / "bin" / "crosstab_options.exe"


def wanted(rng):
    """Whether a case of a round is a cross-tab: drawn apart from the case's own generator, so that the other cases
    of a seed stay what they were."""
    return rng.random() < 0.2


def make(rng):
    fields = rng.sample(GROUP_FIELDS, rng.randint(2, 5))
    down = rng.randint(1, min(3, len(fields) - 1))
    groups = []
    for field in fields:
        group = {"field": field, "condition": design.EACH, "direction": rng.choice([0, 0, 1])}
        if design.KIND[field] == "date":
            group["condition"] = rng.choice(DATE_PERIODS)
        groups.append(group)
    summaries = [{"op": op, "field": field} for op, field in rng.sample(SUMMARIES, rng.randint(1, 3))]
    crosstab = {"rows": groups[:down], "columns": groups[down:down + 2], "summaries": summaries}
    # The style's switches, drawn last so that the groups and summaries of a seed stay what they were; a group's
    # subtotal may be suppressed on any group, though only an outer group has one.
    for group in crosstab["rows"] + crosstab["columns"]:
        if rng.random() < 0.3:
            group["suppress_subtotal"] = True
    crosstab["style"] = {name: True for name in STYLE_SWITCHES if rng.random() < 0.25}
    # Drawn after everything else, so that what came before stays as it was: now and then a group of dates takes
    # one of the periods drawn less often, weeks, fortnights, half months and half years among them, and now and
    # then it groups the date-times of the sales in place of their days, by those periods or by the time of day.
    for group in crosstab["rows"] + crosstab["columns"]:
        if design.KIND[group["field"]] != "date":
            continue
        if rng.random() < 0.4:
            group["condition"] = rng.choice(sorted(design.DATE_CONDITIONS))
        if rng.random() < 0.4:
            group["field"] = "Sales.Stamp"
            if rng.random() < 0.4:
                group["condition"] = rng.choice(judge.TIME_PERIODS)
    # And now and then the categories stand in named groups of one or two each, in the order given, and the rest of
    # them under "Others".
    for group in crosstab["rows"] + crosstab["columns"]:
        if group["field"] == "Sales.Cat" and rng.random() < 0.3:
            group["direction"] = 3
            chosen = rng.sample(data.CATEGORIES, rng.randint(1, 4))
            group["specified"] = []
            while chosen:
                take = rng.randint(1, min(2, len(chosen)))
                group["specified"].append([f"Named {len(group['specified']) + 1}", chosen[:take]])
                chosen = chosen[take:]
    # And now and then a group is on the names of the sales (accents, blanks after them), on their amounts (nulls,
    # ties, negatives) or on the managers of the customers' regions (a third table).
    for group in crosstab["rows"] + crosstab["columns"]:
        used = {g["field"] for g in crosstab["rows"] + crosstab["columns"]}
        other = rng.choice(MORE_GROUP_FIELDS)
        if rng.random() < 0.15 and other not in used and group["direction"] != 3:
            group.update({"field": other, "condition": design.EACH})
    # And now and then the categories of no named group keep a group of their own each, after the named ones, in
    # the categories' order. A script cannot say so: the build's crosstab_options program gives the saved report it.
    for group in crosstab["rows"] + crosstab["columns"]:
        if group["direction"] == 3 and rng.random() < 0.4:
            group["others"] = OWN_GROUPS
    return {"crosstab": crosstab}


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def specify(lines, item, group):
    """The named groups of a group in specified order, of a cross-tab or of the report: each one's name and the formula
    of the values that it holds."""
    named = group["specified"]
    lines.append(f"    ReDim g(1, {len(named) - 1})")
    for i, (name, values) in enumerate(named):
        condition = " Or ".join(f"{{{group['field']}}} = {quoted(v)}" for v in values)
        lines.append(f"    g(0, {i}) = {quoted(name)}")
        lines.append(f"    g(1, {i}) = {quoted(condition)}")
    lines.append(f"    {item}.SpecifiedGroups = g")


def spec_of(crosstab):
    """The form of a report's description that judge.records reads the fields of."""
    return {"details": [], "groups": crosstab["rows"] + crosstab["columns"], "sorts": [],
            "summaries": crosstab["summaries"], "formulas": []}


def build(lines, crosstab):
    """The statements after the tables are added: the detail lines hidden, the cross-tab in the report header."""
    lines.append("    report.Areas(\"D\").Sections(1).Suppress = True")
    lines.append("    Set x = report.Areas(\"RH\").Sections(1).AddCrossTabObject(0, 0)")
    for collection, groups in (("RowGroups", crosstab["rows"]), ("ColumnGroups", crosstab["columns"])):
        for number, group in enumerate(groups, 1):
            lines.append(f"    x.{collection}.Add \"{{{group['field']}}}\"")
            if group["condition"] != design.EACH:
                lines.append(f"    x.{collection}({number}).Condition = {group['condition']}")
            if group["direction"]:
                lines.append(f"    x.{collection}({number}).SortDirection = {group['direction']}")
            if group["direction"] == 3:
                specify(lines, f"x.{collection}({number})", group)
            if group.get("suppress_subtotal"):
                lines.append(f"    x.{collection}({number}).EnableSuppressSubtotal = True")
    for name in sorted(crosstab.get("style", {})):
        lines.append(f"    x.{STYLE_SWITCHES[name]} = True")
    for number, summary in enumerate(crosstab["summaries"], 1):
        lines.append(f"    x.SummaryFields.Add \"{{{summary['field']}}}\"")
        lines.append(f"    x.SummaryFields({number}).SummaryType = {summary['op']}")
    if any(g.get("others") == OWN_GROUPS for g in crosstab["rows"] + crosstab["columns"]):
        # Saved, given the mode by the program, and opened again in the caller's variable.
        lines.append("    Set x = Nothing")
        lines.append("    report.Save folder & \"\\design.rpt\"")
        lines.append("    Set report = Nothing")
        program = quoted('"' + "Z:" + str(OPTIONS_PROGRAM).replace("/", "\\") + '" "')
        lines.append(f"    total = CreateObject(\"WScript.Shell\").Run({program} & folder & "
                     f"{quoted(chr(92) + 'design.rpt' + chr(34) + ' own')}, 0, True)")
        lines.append("    If total <> 0 Then Err.Raise 5, \"oracle\", \"crosstab_options answered \" & total")
        lines.append("    Set report = CreateObject(\"ZentyrDesignRunTime.Application.10\").OpenReport(folder & "
                     "\"\\design.rpt\")")


def side(groups, records):
    """The lines of a side with the subtotals where the cross-tab shows them: after the inner values of each outer
    value, and the grand total last."""
    def key(group, record):
        return judge.group_key(group, record)[0]

    def order(group, values):
        return sorted(values, key=functools.cmp_to_key(lambda a, b: judge.compare_groups(group, a, b)))

    def lines(prefix, inside):
        group = groups[len(prefix)]
        result = []
        for value in order(group, {key(group, r) for r in inside}):
            line = prefix + (value,)
            if len(line) < len(groups):
                result += lines(line, [r for r in inside if key(group, r) == value])
            result.append(line)
        return result

    return lines((), records) + [()]


def left_out(groups, line, grand_total_suppressed):
    """Whether a total line of a side is left out by its switches: the grand total's, or its group's subtotal."""
    if not line:
        return grand_total_suppressed
    return len(line) < len(groups) and bool(groups[len(line) - 1].get("suppress_subtotal"))


def empty_cell(totals, summaries, records, column):
    """Whether a cell shows nothing by the empty test of the grid's cells: no record, or every summary without a
    value or zero (an empty text). `column`: the records of the cell's column."""
    return not records or all(figure_value(totals, s, records, column) in (None, 0, "") for s in summaries)


def names(groups, records):
    """The name that each group value prints, by group and key: a number as its value, to be compared as one."""
    named = [{} for _ in groups]
    for record in records:
        for level, group in enumerate(groups):
            key, name = judge.group_key(group, record)
            if design.KIND[group["field"]] in ("number", "integer"):
                name = Fraction(key[1], 100) if key[0] else ""
            named[level][key] = name
    return named


def labels_of(groups, named, line, previous):
    """The headings of a row, or of a column, as separated values write them: an outer value on its first row (or
    column) only, "Total" for a subtotal and for the grand total, in the place of the first level that it totals."""
    labels = []
    for level in range(len(groups)):
        if level < len(line):
            repeated = previous is not None and len(previous) > level and previous[:level + 1] == line[:level + 1] \
                and level + 1 < len(groups)
            labels.append("" if repeated else named[level][line[level]])
        else:
            labels.append("Total" if level == len(line) else "")
    return labels


def belongs(groups, line, record):
    return all(judge.group_key(group, record)[0] == value for group, value in zip(groups, line))


def figure_value(totals, summary, records, column):
    """A summary of a cell's records as judge.Totals gives it: numbers in hundredths, None for no value. A share of
    the column is the cell's sum over the sum of `column`, the records of its column, in percent (0 of a column
    whose sum is 0 or has no value)."""
    if summary["op"] == SHARE_OF_COLUMN:
        plain = dict(summary, op=0)
        part, whole = totals.summary(plain, records), totals.summary(plain, column)
        if part is None:
            return None
        return Fraction(part * 100 * 100, whole) if whole else Fraction(0)
    if summary["op"] == 1 and summary["field"] == "Sales.Qty":
        # An average of whole numbers, by SQL over the cell's records, in hundredths as judge.Totals gives numbers.
        ids = ",".join(str(r["Sales.Id"] // 100) for r in records) or "NULL"
        total, count = totals.db.execute(f"SELECT SUM(Qty), COUNT(Qty) FROM Sales WHERE Id IN ({ids})").fetchone()
        return Fraction(total * 100, count) if count else None
    return totals.summary(summary, records)


def figure(totals, summary, records, column):
    """A summary of a cell as separated values write it: numbers plain, an empty sum or average as nothing or 0."""
    value = figure_value(totals, summary, records, column)
    if value is None:
        return ["", Fraction(0)] if summary["op"] in (0, 6, 9, SHARE_OF_COLUMN) else ""
    if summary["op"] in (6, 9):
        return Fraction(value)
    return Fraction(value) / 100


def expected(crosstab, case_data):
    """The heading lines, then each line of the table: its row's key, its headings and its figures, None for a cell
    with no record."""
    db = judge.data_module.memory(case_data)
    records = judge.records(db, spec_of(crosstab), used_tables_only=True)
    totals = judge.Totals(db)
    style = crosstab.get("style", {})
    rows = side(crosstab["rows"], records)
    columns = side(crosstab["columns"], records)
    summaries = crosstab["summaries"]
    # The records of each cell of the whole grid, every row and column in it whether it shows or not.
    inside = [[[r for r in records if belongs(crosstab["rows"], row, r) and belongs(crosstab["columns"], column, r)]
               for column in columns] for row in rows]
    # The last row is the grand total's, which holds all the records of each column.
    whole = inside[-1]
    empty = [[empty_cell(totals, summaries, cell, whole[j]) for j, cell in enumerate(line)] for line in inside]
    # Any row or column may be empty, a total too, as the page's layout finds it.
    shown_rows = [not left_out(crosstab["rows"], row, style.get("column_grand"))
                  and not (style.get("empty_rows") and all(empty[i]))
                  for i, row in enumerate(rows)]
    shown_columns = [not left_out(crosstab["columns"], column, style.get("row_grand"))
                     and not (style.get("empty_columns") and all(line[j] for line in empty))
                     for j, column in enumerate(columns)]
    table = []
    for i, row in enumerate(rows):
        if not shown_rows[i]:
            continue
        # Without any record the grid is its grand total's cell alone, which holds summaries of nothing: a share of
        # nothing in nothing is 0.
        cells = [[figure(totals, s, inside[i][j], whole[j]) for s in summaries] if inside[i][j] or not records
                 else None for j in range(len(columns)) if shown_columns[j]]
        table.append((row, cells))
    named = names(crosstab["rows"], records)
    labelled = []
    for previous, (row, cells) in zip([None] + [r for r, _ in table], table):
        labelled.append((row, labels_of(crosstab["rows"], named, row, previous), cells))
    return heading_lines(crosstab, records, [c for c, shown in zip(columns, shown_columns) if shown]), labelled


def heading_lines(crosstab, records, columns):
    """The lines above the figures: one for each column group, blank over the row headings, and each column's
    heading over its first summary."""
    named = names(crosstab["columns"], records)
    width = len(crosstab["summaries"])
    lines = [[""] * len(crosstab["rows"]) for _ in crosstab["columns"]]
    for previous, column in zip([None] + columns, columns):
        for line, label in zip(lines, labels_of(crosstab["columns"], named, column, previous)):
            line += [label] + [""] * (width - 1)
    return lines


def heading_matches(want, got):
    """A heading shows its group's value as the printed grid does: a number with its thousands separated."""
    if isinstance(want, Fraction):
        got = got.replace(",", "")
    return csv_matches(want, got)


# The columns of a workbook's sheet.
SHEET_COLUMNS = 256


def wider_than_a_sheet(crosstab, case_data):
    headings, table = expected(crosstab, case_data)
    return max([len(line) for line in headings] + [len(crosstab["rows"]) + len(crosstab["summaries"]) * len(cells)
                                                   for _, _, cells in table]) > SHEET_COLUMNS


def compare(folder, crosstab, case_data, done, read_csv, read_workbook, read_xml=None, xml_invalid=None,
            read_html=None):
    """The separated values, the workbook whose cells hold the same values typed, the XML document's cells and the
    web page's grid, whose figures are shown as the report formats them, of every run, against the table."""
    readers = {"csv": read_csv, "workbook": read_workbook, "xml": read_xml, "xml_invalid": xml_invalid,
               "html": read_html}
    return compare_table(folder, [expected(crosstab, case_data)], len(crosstab["rows"]), len(crosstab["summaries"]),
                         done, readers, wider_than_a_sheet(crosstab, case_data))


def compare_table(folder, grids, labels, width, done, readers, too_wide=False):
    """The outputs that hold a grid's cells, or several grids one after another, against each grid's heading lines
    and table: `labels` fields of row headings a line, and `width` figures a cell. A web page is read for a single
    grid."""
    differences = []
    read_csv, read_workbook, read_xml = readers["csv"], readers["workbook"], readers.get("xml")
    xml_invalid, read_html = readers.get("xml_invalid"), readers.get("html") if len(grids) == 1 else None
    headings, table = grids[0] if grids else ([], [])

    def read_page(path):
        return read_html(path, labels, width, len(headings), len(table[0][2]) if table else 0)

    every = []
    for headings_of, table_of in grids:
        every += [("heading", index, line) for index, line in enumerate(headings_of)]
        every += [("row", index, entry) for index, entry in enumerate(table_of)]

    def size_of(entry):
        kind, _, value = entry
        return len(value) if kind == "heading" else labels + width * len(value[2])

    readers_of = ([(name, file, read_csv) for name, file in CSV_OUTPUTS.items()] +
                  [(name, file, read_workbook) for name, file in EXCEL_OUTPUTS.items()] +
                  ([(name, file, read_xml) for name, file in XML_OUTPUTS.items()] if read_xml else []) +
                  ([(name, file, read_page) for name, file in HTML_OUTPUTS.items()] if read_html else []))
    for name, file, read in readers_of:
        if name not in done:
            continue
        matches = shown_matches if read is read_page else csv_matches
        # A grid of no figure, whose cells hold no record or summaries of nothing, shows at most its headings on the
        # page, as the printed grid does: the page's figures are judged where there are some.
        if read is read_page and not any(want != "" and not (isinstance(want, list) and "" in want)
                                         for _, _, cells in table for cell in cells if cell for want in cell):
            continue
        if read is read_xml and xml_invalid and xml_invalid(folder / file):
            differences.append(Difference(name, "schema", "the document does not follow the schema: " +
                                          xml_invalid(folder / file)))
            continue
        if read is read_workbook and too_wide:
            differences.append(Difference(name, "width", "a cross-tab wider than a sheet was written"))
            continue
        # A line of one empty field is written as an empty line.
        lines = [line or [""] for line in read(folder / file)]
        if read is read_workbook:
            # A sheet holds no cells after the last that has a value, nor rows after the last that has one.
            due = [size_of(entry) for entry in every]
            lines += [[]] * (len(due) - len(lines))
            lines = [line + [""] * (size - len(line)) if all(not c for c in line[size:]) else line
                     for line, size in zip(lines, due + [0] * (len(lines) - len(due)))]
            lines = [line[:size] if size and len(line) > size and not any(line[size:]) else line
                     for line, size in zip(lines, due + [0] * (len(lines) - len(due)))]
        if len(lines) != len(every):
            differences.append(Difference(name, "count", f"{len(lines)} lines where "
                                                         f"{sum(kind == 'heading' for kind, _, _ in every)} headings "
                                                         f"and {sum(kind == 'row' for kind, _, _ in every)} rows are "
                                                         f"due"))
            continue
        found = 0
        # The page's headings are cut to their cells, as the printed grid's are: its figures alone are judged.
        figures_only = read is read_page
        for (kind, index, entry), line in zip(every, lines):
            if kind == "heading":
                due = entry
                bad = [i for i, (w, g) in enumerate(zip(due, line)) if not heading_matches(w, g)]
                if not figures_only and (bad or len(line) != len(due)):
                    differences.append(Difference(name, "heading", f"heading line {index + 1}: expected "
                                                                   f"{[csv_shown(w) for w in due]}, found {line}",
                                                  "H", bad))
                    found += 1
                continue
            row, names_due, cells = entry
            due = labels + width * len(cells)
            shown_names = line[:labels]
            if not figures_only and not all(heading_matches(w, g) for w, g in zip(names_due, shown_names)):
                differences.append(Difference(name, "heading", f"row {index + 1}: the row's headings are "
                                                               f"{shown_names}, not "
                                                               f"{[csv_shown(w) for w in names_due]}", "H"))
                found += 1
            if len(line) != due:
                differences.append(Difference(name, "cell", f"row {index + 1} {row}: {len(line)} cells where {due} "
                                                            f"are due: {line}", "X"))
                found += 1
            else:
                for column, cell in enumerate(cells):
                    shown = line[labels + width * column:labels + width * (column + 1)]
                    # A cell of no record shows every summary, each of them a number, as 0.
                    want = cell or [Fraction(0)] * width
                    bad = [i for i, (w, g) in enumerate(zip(want, shown)) if not matches(w, g)]
                    if bad:
                        differences.append(Difference(
                            name, "cell", f"row {index + 1} {row}, column {column + 1}: expected "
                                          f"{[csv_shown(w) for w in want]}, found {shown}", "X", bad))
                        found += 1
            if found >= MOST_DIFFERENCES:
                break
    return differences


def describe(crosstab):
    def group(g):
        order = {0: "", 1: " descending", 3: " in named groups"}[g["direction"]]
        if g.get("others") == OWN_GROUPS:
            order += ", the others in their own"
        return f"{g['field']}{'' if g['condition'] == design.EACH else ' by ' + str(g['condition'])}{order}" \
               f"{' without subtotal' if g.get('suppress_subtotal') else ''}"
    return (f"cross-tab rows {', '.join(map(group, crosstab['rows']))}; columns "
            f"{', '.join(map(group, crosstab['columns']))}; summaries "
            f"{', '.join(str(s['op']) + ' ' + s['field'] for s in crosstab['summaries'])}"
            f"{''.join('; ' + STYLE_SWITCHES[name] for name in sorted(crosstab.get('style', {})))}")
