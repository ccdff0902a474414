"""Sets each output of a case beside what the judge computed, and lists where they differ."""

import re
from fractions import Fraction

import design
import outputs

LINE_OUTPUTS = {"text": "text.txt", "tabbed": "tabbed.txt", "paged": "paged.txt",
                "reopened-text": "reopened-text.txt", "rerun-text": "rerun-text.txt"}
PDF_OUTPUTS = {"pdf": "pdf.pdf", "reopened-pdf": "reopened-pdf.pdf"}
CSV_OUTPUTS = {"csv": "csv.csv", "reopened-csv": "reopened-csv.csv"}
# The pages as a web page and as a workbook read as the printed lines; the XML document as the report's records. Each
# is written by every run: the first, the reopened report's from its saved data and the run again from the database.
RUNS = ("", "reopened-", "rerun-")
HTML_OUTPUTS = {f"{run}html": f"{run}html.html" for run in RUNS}
EXCEL_OUTPUTS = {f"{run}excel": f"{run}excel.xls" for run in RUNS}
XML_OUTPUTS = {f"{run}xml": f"{run}xml.xml" for run in RUNS}
ROW_OUTPUTS = {"rows": "rows.txt", "reopened-rows": "reopened-rows.txt", "rows-in-parts": "rows-in-parts.txt"}
MOST_LINES = 200
PAGE_OF = re.compile(r"^Page (\d+) of (\d+)$")


class Difference:
    def __init__(self, output, kind, message, marker=None, columns=()):
        self.output, self.kind, self.message, self.marker, self.columns = output, kind, message, marker, set(columns)

    def __str__(self):
        return f"{self.output}: {self.message}"


def cell_matches(expected, actual):
    if isinstance(expected, (set, frozenset)):
        return actual in expected
    return expected == actual


def shown(cell):
    return "{" + " or ".join(sorted(cell)) + "}" if isinstance(cell, (set, frozenset)) else cell


def drop_repeated_headers(lines):
    """A group header that a page repeats is the same line again at the top of a new page, with no footer of its
    level between."""
    last, result, page = {}, [], None
    for marker, cells, number in lines:
        if marker.startswith("GH"):
            # Repeated headers stand above the first detail or footer of a page.
            if last.get(marker) == cells and number != page:
                continue
            last[marker] = cells
        elif marker.startswith("GF"):
            last.pop("GH" + marker[2:], None)
            for deeper in [m for m in last if int(m[2:]) > int(marker[2:])]:
                last.pop(deeper)
        if not marker.startswith("GH"):
            page = number
        result.append((marker, cells, number))
    return result


def compare_lines(name, expected, actual, spec):
    differences = []
    body = [line for line in actual if line[0] not in ("PH", "PF")]
    if spec["options"].get("repeat_header"):
        body = drop_repeated_headers(body)
    for index, (want, got) in enumerate(zip(expected, body)):
        marker, cells = want
        if got[0] != marker:
            differences.append(Difference(name, "order", f"line {index + 1}: expected @{marker} "
                                          f"{'|'.join(shown(c) for c in cells)}, found @{got[0]} {'|'.join(got[1])}",
                                          marker))
            return differences
        if len(got[1]) != len(cells) or not all(cell_matches(w, g) for w, g in zip(cells, got[1])):
            columns = [i for i, (w, g) in enumerate(zip(cells, got[1])) if not cell_matches(w, g)]
            if len(got[1]) != len(cells):
                columns.append(min(len(got[1]), len(cells)))
            differences.append(Difference(name, "cell", f"line {index + 1} @{marker}: expected "
                                          f"{'|'.join(shown(c) for c in cells)}, found {'|'.join(got[1])}",
                                          marker, columns))
            # Every line that differs is listed (up to a bound), so that a fault that is known cannot hide a new
            # one further down.
            if len(differences) >= MOST_LINES:
                return differences
    if len(body) != len(expected):
        extra = body[len(expected):len(expected) + 1] or expected[len(body):len(body) + 1]
        differences.append(Difference(name, "count", f"{len(body)} lines where {len(expected)} are due; the first "
                                      f"of the difference: {extra[0][0]} {extra[0][1]}"))
    return differences


def compare_breaks(name, lines, spec):
    """A group that asks for a new page before its header or after its footer has one."""
    body = [line for line in lines if line[0] not in ("PH", "PF")]
    options, levels = spec["options"], len(spec["groups"])
    differences = []
    for before, after in zip(body, body[1:]):
        if options.get("new_page_after") and before[0] == f"GF{levels}" and after[0].startswith("GH") and \
                after[2] <= before[2]:
            differences.append(Difference(name, "break", f"@{after[0]} {'|'.join(after[1])} follows the footer "
                                          f"@{before[0]} {'|'.join(before[1])} on page {after[2]}, not on a new page"))
        if options.get("new_page_before") and after[0] == "GH1" and after[2] <= before[2] and \
                not (spec["options"].get("repeat_header") and before[0] == "GH1" and before[1] == after[1]):
            differences.append(Difference(name, "break", f"@GH1 {'|'.join(after[1])} follows "
                                          f"@{before[0]} {'|'.join(before[1])} on page {after[2]}, not on a new page"))
        if differences:
            break
    return differences


def compare_kept(name, lines, spec):
    """A detail section that is kept together stands on one page of the PDF: the record's id at its foot is on its
    line's page. Paginated text counts its own lines into pages, and keeps nothing together."""
    options = spec["options"]
    kept = options.get("keep_details") or options.get("second", {}).get("keep_first")
    if not (kept and design.has_foot(spec)):
        return []
    body = [line for line in lines if line[0] not in ("PH", "PF")]
    for line, after in zip(body, body[1:]):
        if line[0] == "D" and after[0] == "DF" and after[2] != line[2]:
            return [Difference(name, "keep", f"the detail section kept together, @D {'|'.join(line[1])}, begins on "
                                             f"page {line[2]} and ends on page {after[2]}")]
    return []


def compare_pages(name, lines, pages, spec):
    """Every page's footer says its number and the count of pages."""
    if not spec["options"].get("page_n_of_m"):
        return []
    footers = [(cells, page) for marker, cells, page in lines if marker == "PF"]
    seen = []
    for cells, page in footers:
        match = PAGE_OF.match(cells[0]) if cells else None
        if not match:
            return [Difference(name, "pages", f"page {page}'s footer reads {cells}")]
        seen.append((int(match.group(1)), int(match.group(2))))
    want = [(i, pages) for i in range(1, pages + 1)]
    if seen != want:
        return [Difference(name, "pages", f"footers read {seen[:6]}{'...' if len(seen) > 6 else ''} "
                                          f"over {pages} pages")]
    return []


# Points in a twip, and how far a line may stand from its place in points.
POINTS_PER_TWIP = 1 / 20
INDENT_SLACK = 0.6


def compare_indents(name, expected, markers, spec):
    """Each line of a group grouped as a tree stands indented by the group's indent for each level of the tree above
    its group: the first header gives the left edge."""
    if not expected.depths or not spec["groups"][-1]["hierarchy"]["indent"]:
        return []
    indent = spec["groups"][-1]["hierarchy"]["indent"] * POINTS_PER_TWIP
    level = len(spec["groups"])
    shown = [(marker, x) for marker, x in markers if marker not in ("PH", "PF")]
    if [m for m, _ in shown] != [m for m, _ in expected.lines]:
        return []
    base = shown[0][1]
    for index, ((marker, x), (_, cells)) in enumerate(zip(shown, expected.lines)):
        depth = expected.depths.get(index)
        if depth is None or marker not in (f"GH{level}", f"GF{level}", "D"):
            continue
        if abs(x - (base + depth * indent)) > INDENT_SLACK:
            return [Difference(name, "indent", f"@{marker} {'|'.join(map(str, cells))} at depth {depth} stands at "
                                               f"{x - base:.1f} pt where {depth * indent:.1f} pt is due", marker)]
    return []


def csv_cell(kind, value):
    """A value as separated values write it: numbers and dates plain."""
    if value is None:
        return ""
    if kind == "number":
        return Fraction(value, 100)
    if kind == "integer":
        return Fraction(value, 100)
    if kind == "date":
        return value
    if kind == "datetime":
        return value.replace("T", " ")
    if kind == "boolean":
        return "True" if value else "False"
    return value.rstrip(" ")


def csv_matches(want, got):
    if isinstance(want, (set, frozenset, list)):
        return any(csv_matches(w, got) for w in want)
    if isinstance(want, Fraction):
        try:
            return abs(Fraction(got) - want) < Fraction(1, 1000)
        except (ValueError, ZeroDivisionError):
            return False
    return want == got.rstrip(" ")


def shown_matches(want, got):
    """A figure as a page shows it: with its thousands separated, a negative in brackets or a share with its percent
    sign, rounded to the decimals that it shows."""
    if isinstance(want, (set, frozenset, list)):
        return any(shown_matches(w, got) for w in want)
    if not isinstance(want, Fraction):
        return csv_matches(want, got)
    text = got.strip().replace(",", "")
    if text.startswith("(") and text.endswith(")"):
        text = "-" + text[1:-1]
    text = text.removesuffix("%")
    try:
        shown = Fraction(text)
    except (ValueError, ZeroDivisionError):
        return False
    decimals = len(text.split(".")[1]) if "." in text else 0
    return abs(shown - want) <= Fraction(1, 2 * 10 ** decimals) + Fraction(1, 10 ** 9)


def expected_csv(expected, judge):
    spec = expected.spec
    rows = []
    for previous, record in shown_records(expected):
        rows.append(record_row(spec, judge, previous, record))
        if "subreport" in spec:
            # The subreport's details follow the row of their section, as rows of their own.
            for marker, cells in judge.subreport_lines(spec["subreport"], record, expected.db, expected.totals):
                if marker == "SD":
                    rows.append([Fraction(int(cells[0])), money_value(cells[1])])
    return rows


def shown_records(expected):
    """The records whose details show, each with the one that the data gives before it."""
    suppress = expected.spec["options"].get("suppress_details")
    return [(previous, record) for previous, record in zip([None] + expected.printed, expected.printed)
            if not (suppress and (record["Sales.Id"] // 100) % suppress == 0)]


def record_row(spec, judge, previous, record):
    """A record's values as separated values write them: numbers and dates plain, a list where either may stand."""
    row = []
    for item in spec["details"]:
        if "field" in item:
            kind = design.KIND[item["field"]]
            hidden = item["field"] == "Sales.Amount" and spec["options"].get("suppress_field") and \
                (record["Sales.Id"] // 100) % spec["options"]["suppress_field"] == 0
            cell = "" if hidden else csv_cell(kind, record[item["field"]])
            if item.get("duplicates") and previous is not None and \
                    judge.repeats(kind, record[item["field"]], previous[item["field"]]) is not False:
                cell = [cell, ""]
            row.append(cell)
        elif "formula" in item:
            formula = next(f for f in spec["formulas"] if f["name"] == item["formula"])
            value = judge.formula_value(formula, record)
            cell = csv_cell(formula["kind"], value)
            # Separated values write a value as it is stored, or as the field shows it.
            row.append([cell, ""] if item.get("zero") and value == 0 else cell)
        else:
            value = record["@running"]
            row.append("" if value is None else Fraction(value, 100))
    if design.has_foot(spec):
        # A section's values come from the left and, at one left edge, from the top: the id at the section's foot
        # stands below the first value.
        row.insert(1, Fraction(record["Sales.Id"], 100))
    if "second" in spec["options"]:
        # The second detail section's id follows the first section's values in the record's row.
        row.append(Fraction(record["Sales.Id"], 100))
    return row


def detail_names(spec):
    """The names that the record's values of record_row have in the XML document."""
    names = []
    for item in spec["details"]:
        if "field" in item:
            names.append(field_name(item["field"]))
        elif "formula" in item:
            names.append("{@%s}" % item["formula"])
        else:
            names.append("{#Running}")
    if design.has_foot(spec):
        names.insert(1, "{Sales.Id}")
    if "second" in spec["options"]:
        names.append("{Sales.Id}")
    return names


def field_name(field):
    return "{%s}" % field


def expected_xml(expected, judge):
    """The areas that the XML document holds, in order: a record's values by name, as separated values write them
    (its sections' fields together), and the group, report and subreport areas as the report prints them."""
    spec = expected.spec
    records = iter(shown_records(expected))
    names = detail_names(spec)
    want = []
    for marker, cells in expected.lines:
        if marker == "D":
            previous, record = next(records)
            want.append(("D", list(zip(names, record_row(spec, judge, previous, record)))))
        elif marker not in ("PH", "PF", "DF", "E"):
            want.append((marker, cells))
    return want


DATE_SHOWN = re.compile(r"^(\d{1,2})/(\d{1,2})/(\d{4})(?: +(\d{1,2}):(\d{2}):(\d{2})(AM|PM))?$")


def plain_matches(want, kind, got):
    """Whether a value written plain (`got`, None for no value) is the one that the report prints as `want`: a number
    to the printed decimals, a date or date-time as printed, a text as it stands."""
    if isinstance(want, (set, frozenset)):
        return any(plain_matches(w, kind, got) for w in want)
    if got is None:
        return want == ""
    if kind == "number":
        text = want.replace(",", "").rstrip("%")
        try:
            printed, value = Fraction(text), Fraction(got)
        except (ValueError, ZeroDivisionError):
            return False
        decimals = len(text.split(".")[1]) if "." in text else 0
        scaled = abs(value) * 10 ** decimals
        rounded = (scaled.numerator * 2 + scaled.denominator) // (2 * scaled.denominator)
        return Fraction(rounded if value >= 0 else -rounded, 10 ** decimals) == printed
    match = DATE_SHOWN.match(want)
    if kind in ("date", "dateTime") and match:
        month, day, year, hour, minute, second, half = match.groups()
        shown = f"{int(year):04d}-{int(month):02d}-{int(day):02d}"
        if hour:
            shown += f" {int(hour) % 12 + (12 if half == 'PM' else 0):02d}:{minute}:{second}"
        return got == shown or (not hour and got.startswith(shown + " 00:00:00"))
    return " ".join(got.split()) == want


def compare_xml(name, want, got):
    differences = []

    def shown_fields(fields):
        return "|".join(f"{n}={v}" for n, _, v in fields)

    for index, ((marker, cells), (got_marker, fields)) in enumerate(zip(want, got)):
        if marker != got_marker:
            differences.append(Difference(name, "order", f"area {index + 1}: expected @{marker}, found @{got_marker} "
                                          f"{shown_fields(fields)}", marker))
            return differences
        if marker == "D":
            # A field that the report suppresses at the record is left out.
            rest, ok = list(fields), True
            for field, cell in cells:
                if rest and rest[0][0] == field and csv_matches(cell, rest[0][2] or ""):
                    rest.pop(0)
                elif not csv_matches(cell, ""):
                    ok = False
            ok = ok and not rest
            if not ok:
                differences.append(Difference(name, "cell", f"record at area {index + 1}: expected "
                                              f"{[(f, csv_shown(c)) for f, c in cells]}, found {shown_fields(fields)}",
                                              "D"))
        elif len(cells) != len(fields) or not all(plain_matches(c, f[1], f[2]) for c, f in zip(cells, fields)):
            differences.append(Difference(name, "cell", f"area {index + 1} @{marker}: expected "
                                          f"{'|'.join(shown(c) for c in cells)}, found {shown_fields(fields)}",
                                          marker))
        if len(differences) >= MOST_LINES:
            return differences
    if len(want) != len(got):
        differences.append(Difference(name, "count", f"{len(got)} areas where {len(want)} are due"))
    return differences


def money_value(text):
    return Fraction(text.replace(",", "")) if text else ""


def csv_shown(cell):
    if isinstance(cell, list):
        return " or ".join(str(csv_shown(c)) for c in cell)
    return f"{float(cell):g}" if isinstance(cell, Fraction) else cell


def compare_csv(name, want, got):
    differences = []
    for index, (w, g) in enumerate(zip(want, got)):
        if len(w) != len(g) or not all(csv_matches(a, b) for a, b in zip(w, g)):
            columns = [i for i, (a, b) in enumerate(zip(w, g)) if not csv_matches(a, b)]
            if len(w) != len(g):
                columns.append(min(len(w), len(g)))
            differences.append(Difference(name, "cell", f"row {index + 1}: expected {[csv_shown(c) for c in w]}, "
                                          f"found {g}", "D", columns))
            if len(differences) >= MOST_LINES:
                return differences
    if len(want) != len(got):
        differences.append(Difference(name, "count", f"{len(got)} rows where {len(want)} are due"))
    return differences


def row_matches(want, got):
    if isinstance(want, tuple):
        return isinstance(got, tuple) and abs(got[1] - want[1]) < Fraction(1, 1000)
    return want == got or (want.startswith("S:") and got.startswith("S:") and want.rstrip() == got.rstrip())


def compare_rows(name, expected, count, rows):
    want = expected.rows
    if count != len(want):
        return [Difference(name, "count", f"{count} rows where {len(want)} are due")]
    for index, (w, g) in enumerate(zip(want, rows)):
        if len(w) != len(g) or not all(row_matches(a, b) for a, b in zip(w, g)):
            return [Difference(name, "cell", f"row {index + 1}: expected {[shown_row(c) for c in w]} "
                                             f"({', '.join(expected.columns)}), found {[shown_row(c) for c in g]}")]
    return []


def shown_row(cell):
    return f"N:{float(cell[1]):g}" if isinstance(cell, tuple) else cell


def compare(folder, expected, judge, statements):
    spec = expected.spec
    differences = []
    log = outputs.read_log(folder)
    if "end" not in log:
        differences.append(Difference("host", "crash", f"the script host stopped after: {log[-1] if log else 'nothing'}"))
    failed = [line for line in log if line.startswith("failed ")]
    if "subreport" in spec and not any(marker == "D" for marker, _ in expected.lines):
        # A subreport that never ran holds no saved data, and so neither does its report.
        failed = [line for line in failed if not line.startswith("failed kept ")]
    too_wide = False
    if "crosstab" in spec:
        import crosstab
        too_wide = crosstab.wider_than_a_sheet(spec["crosstab"], expected.data)
    if "olap" in spec:
        import olap
        too_wide = olap.wider_than_a_sheet(spec["olap"], expected.data)
    if too_wide:
        # A grid wider than a workbook's sheet is refused, saying so.
        failed = [line for line in failed
                  if not (line.split()[1] in EXCEL_OUTPUTS and "columns that a sheet holds" in line)]
    for line in failed:
        where = re.search(r" @(\d+)$", line)
        if line.split()[1] == "build" and where and int(where.group(1)) > 0:
            line += ": " + statements[int(where.group(1)) - 1].strip()
        differences.append(Difference(line.split()[1], "step", line))
    done = {line.split()[1] for line in log if line.startswith("ok ")}
    if spec.get("server", {}).get("grouping") and spec.get("options", {}).get("hide_details"):
        # The records of a report that is grouped before it is read, by the server or by the query engine as the rows
        # come, are its groups, which its rows and separated values give: it is judged by what it prints.
        done -= set(ROW_OUTPUTS) | set(CSV_OUTPUTS)
    if "olap" in spec:
        import crosstab
        import olap
        grids = olap.expected(spec["olap"], expected.data)
        readers = {"csv": outputs.read_csv, "workbook": outputs.read_excel_cells, "xml": outputs.read_xml_cells,
                   "xml_invalid": outputs.xml_invalid, "html": outputs.read_html_grid}
        labels = olap.row_label_count(spec["olap"], expected.data)
        if len(spec["olap"]["grid"]["columns"]) > 1 or len(spec["olap"]["grid"]["rows"]) > 1:
            # The web page's reader finds a grid's rows and columns by its figures: an outer member's heading holds
            # none.
            readers.pop("html")
        return differences + crosstab.compare_table(folder, grids, labels, 1, done, readers, too_wide) + \
            olap.compare_pages(folder, grids, done)
    if "crosstab" in spec:
        import crosstab
        return differences + crosstab.compare(folder, spec["crosstab"], expected.data, done, outputs.read_csv,
                                              outputs.read_excel_cells, outputs.read_xml_cells, outputs.xml_invalid,
                                              outputs.read_html_grid)
    for name, file in ROW_OUTPUTS.items():
        if name in done:
            count, rows = outputs.read_rows(folder / file)
            differences += compare_rows(name, expected, count, rows)
    for name, file in LINE_OUTPUTS.items():
        if name in done:
            lines, pages = outputs.read_text(folder / file)
            differences += compare_lines(name, expected.lines, lines, spec)
            if name == "paged":
                differences += compare_pages(name, lines, pages, spec)
                differences += compare_breaks(name, lines, spec)
    # The PDF's pages and the web page's, which a browser lays out as the PDF.
    for page_outputs, read in ((PDF_OUTPUTS, outputs.read_pdf), (HTML_OUTPUTS, outputs.read_html)):
        for name, file in page_outputs.items():
            if name in done:
                lines, pages = read(folder / file)
                differences += compare_lines(name, expected.lines, lines, spec)
                differences += compare_pages(name, lines, pages, spec)
                differences += compare_breaks(name, lines, spec)
                differences += compare_kept(name, lines, spec)
                if page_outputs is PDF_OUTPUTS:
                    differences += compare_indents(name, expected, outputs.read_pdf_markers(folder / file), spec)
    for name, file in EXCEL_OUTPUTS.items():
        if name in done:
            differences += compare_lines(name, expected.lines, outputs.read_excel(folder / file), spec)
    for name, file in XML_OUTPUTS.items():
        if name in done:
            invalid = outputs.xml_invalid(folder / file)
            if invalid:
                differences.append(Difference(name, "schema", f"the document does not follow the schema: {invalid}"))
            else:
                differences += compare_xml(name, expected_xml(expected, judge), outputs.read_xml(folder / file))
    want_csv = None
    for name, file in CSV_OUTPUTS.items():
        if name in done:
            want_csv = want_csv or expected_csv(expected, judge)
            differences += compare_csv(name, want_csv, outputs.read_csv(folder / file))
    return differences
