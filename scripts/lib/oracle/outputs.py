"""Reads back what the engine wrote: the case's log, its rows, and its pages in every format, as lines of a marker
and cells, so that judge.py's lines can be set beside them."""

import csv
from html.parser import HTMLParser
import functools
import re
import subprocess
import sys
from fractions import Fraction
from pathlib import Path

MARKER = re.compile(r"^@(PH|PF|GH\d|GF\d|DF|D|E|RF|SD|SRF)\b")


def read_log(folder):
    path = folder / "log.txt"
    if not path.exists():
        return []
    raw = path.read_bytes()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8", "replace")
    return [line.strip() for line in text.splitlines() if line.strip()]


def read_rows(path):
    raw = path.read_bytes()
    lines = raw.decode("utf-16").splitlines()
    count = int(lines[0].split()[1])
    rows = []
    if lines[-1].startswith("more "):
        # Rows asked for in two parts: the count of the first part heads them, that of the second ends them.
        count += int(lines[-1].split()[1])
        lines = lines[:-1]
    for line in lines[1:count + 1]:
        rows.append([number_cell(cell) for cell in line.split("\t")])
    return count, rows


def number_cell(cell):
    if cell.startswith("N:"):
        try:
            return ("N", Fraction(cell[2:]).limit_denominator(1000))
        except ValueError:
            return cell
    return cell


def section_lines(text):
    """Lines that begin with a marker, split at the bars; blanks gathered as a page shows them. A form feed gives a
    page of its own."""
    pages, lines = [], []
    for raw in text.replace("\r", "").split("\n"):
        while "\f" in raw:
            before, raw = raw.split("\f", 1)
            if before.strip():
                lines.append(before)
            pages.append(lines)
            lines = []
        lines.append(raw)
    pages.append(lines)
    result = []
    for number, page in enumerate(pages, 1):
        for line in page:
            line = " ".join(line.split())
            match = MARKER.match(line)
            if match:
                cells = [" ".join(c.split()) for c in line[match.end():].split("|")[1:]]
                result.append((match.group(1), cells, number))
    return result, len([p for p in pages if any(l.strip() for l in p)])


# A case is judged more than once where known faults are computed again; its files are read once. A file is known by
# what it is, not by its name alone: the cases that --reduce tries one after another write theirs in one folder.
def file_identity(path):
    status = path.stat()
    return path, status.st_ino, status.st_mtime_ns, status.st_size


def read_text(path):
    return read_text_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_text_once(identity):
    return section_lines(identity[0].read_text(encoding="utf-8", errors="replace"))


def read_pdf(path):
    return read_pdf_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_pdf_once(identity):
    path = identity[0]
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", str(path), "-"], check=True,
                          capture_output=True).stdout.decode("utf-8", "replace")
    info = subprocess.run(["pdfinfo", str(path)], check=True, capture_output=True).stdout.decode()
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    lines, _ = section_lines(text)
    return lines, pages


def read_csv(path):
    text = path.read_bytes().decode("utf-8-sig", "replace")
    return list(csv.reader(text.splitlines()))


WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>')


def read_pdf_markers(path):
    """The markers that begin the PDF's lines, each with its left edge in points, page by page from the top."""
    return read_pdf_markers_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_pdf_markers_once(identity):
    path = identity[0]
    text = subprocess.run(["pdftotext", "-bbox", "-enc", "UTF-8", str(path), "-"], check=True,
                          capture_output=True).stdout.decode("utf-8", "replace")
    markers = []
    for page in text.split("<page ")[1:]:
        words = [(float(y), float(x), word) for x, y, word in WORD.findall(page)]
        for y, x, word in sorted(words):
            match = MARKER.match(word)
            if match and match.end() == len(word):
                markers.append((match.group(1), x))
    return markers


# The web page: each page box (class zt-page) holds its objects, each text at the place that the boxes around it add
# up to (the reader of the examples' own check); a line is the texts whose tops round to the same point, from the
# left, as a browser shows them.
sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "examples"))
from check_sales_by_region import PlacedTexts  # noqa: E402


def read_html(path):
    return read_html_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_html_once(identity):
    texts = PlacedTexts()
    texts.feed(identity[0].read_text(encoding="utf-8", errors="replace"))
    texts.close()
    pages = []
    for placed in texts.pages:
        rows = {}
        for left, top, text in sorted(placed, key=lambda item: (round(item[1]), item[0])):
            rows.setdefault(round(top), []).append(text)
        pages.append("\n".join(" ".join(words) for _, words in sorted(rows.items())))
    lines, _ = section_lines("\f".join(pages))
    return lines, len(texts.pages)


class PlacedObjects(HTMLParser):
    """The objects (class zt-object) of each page box of the HTML: each one's place and height in points from the
    page's corner, and its text; the tops of the lines across the page and where each one starts and ends, and the
    lefts of those down it (boxes with a top or a left edge alone)."""

    EMPTY = {"meta", "br", "img", "input", "hr", "link"}

    def __init__(self):
        super().__init__()
        self.pages, self.rules, self.spans, self.uprights, self.depth, self.open = [], [], [], [], 0, None

    def handle_starttag(self, tag, attrs):
        if tag in self.EMPTY:
            return
        self.depth += 1
        attributes = dict(attrs)
        classes = (attributes.get("class") or "").split()
        if "zt-page" in classes:
            self.pages.append([])
            self.rules.append([])
            self.spans.append([])
            self.uprights.append([])
        elif "zt-box" in classes and self.pages and "border-top:" in (attributes.get("style") or ""):
            # A line across: where a grid's rows meet.
            style = attributes.get("style") or ""
            top = re.search(r"(?:^|;)top:(-?[\d.]+)pt", style)
            if top:
                self.rules[-1].append(float(top.group(1)))
            left, width = (re.search(rf"(?:^|;){name}:(-?[\d.]+)pt", style) for name in ("left", "width"))
            if left and width:
                self.spans[-1].append((float(left.group(1)), float(left.group(1)) + float(width.group(1))))
        elif "zt-box" in classes and self.pages and "border-left:" in (attributes.get("style") or ""):
            # A line down: where a grid's columns meet.
            left = re.search(r"(?:^|;)left:(-?[\d.]+)pt", attributes.get("style") or "")
            if left:
                self.uprights[-1].append(float(left.group(1)))
        elif "zt-object" in classes and self.open is None and self.pages:
            style = dict(re.findall(r"(left|top|height):(-?[\d.]+)pt", attributes.get("style") or ""))
            self.open = [float(style.get("left", 0)), float(style.get("top", 0)), float(style.get("height", 0)), "",
                         self.depth]

    def handle_endtag(self, tag):
        if tag in self.EMPTY:
            return
        if self.open is not None and self.depth == self.open[4]:
            self.pages[-1].append(tuple(self.open[:4]))
            self.open = None
        self.depth -= 1

    def handle_data(self, data):
        if self.open is not None:
            self.open[3] += data


def read_html_grid(path, labels, width, headings, columns):
    """The figures of a web page's cross-tab, as lines of separated values hold them, from where its objects stand:
    the first `headings` lines of objects of each page are the column headings, the last `columns` columns of objects
    the grid's and the others the rows' headings. A row of the grid starts where a row heading starts, or where its
    figures leave more room above them than the summaries of a cell, which stand one below the other, leave between
    them; a place without a text is an empty field. The page
    shows its headings as the printed grid does, cut to their cells, so the lines hold no heading: each line's
    `labels` fields of the rows' headings, and each heading line, are empty."""
    return read_html_grid_once(file_identity(path), labels, width, headings, columns)


@functools.lru_cache(maxsize=64)
def read_html_grid_once(identity, labels, width, headings, columns):
    import bisect
    placed = PlacedObjects()
    placed.feed(identity[0].read_text(encoding="utf-8", errors="replace"))
    placed.close()
    # Places within this many points are one; the page writes them to a hundredth.
    near = 0.3
    # The grid's lines down part its columns, a column of no text among them, where they part as many as the grid has;
    # they stand alike on every page, and each text stands in the column whose line is the last one left of it. A grid
    # wider than the page continues to the right in parts of its own, each with its own first and last line down:
    # between two parts no line across runs, and there is no column.
    down = []
    for left in sorted(left for page in placed.uprights for left in page):
        if not down or left - down[-1] > near:
            down.append(left)
    spans = [span for page in placed.spans for span in page]
    starts = [a for a, b in zip(down, down[1:])
              if any(start - near <= a and b <= end + near for start, end in spans)]
    pages = []
    for objects, rules in ((p, r) for p, r in zip(placed.pages, placed.rules) if p):
        if columns and len(starts) == labels + columns:
            def column_of(left):
                return max((line for line in starts if line <= left + near), default=left)
            objects = [(round(column_of(left), 1), top, height, text.strip()) for left, top, height, text in objects]
            lefts = [round(line, 1) for line in starts]
        else:
            objects = [(round(left, 1), top, height, text.strip()) for left, top, height, text in objects]
            lefts = sorted({left for left, _, _, _ in objects})
        grid = lefts[-columns:] if columns else []
        row_heads = [left for left in lefts if left not in grid]
        # The grid's lines across part its rows, the heading rows among them: the body starts at the line below the
        # last heading row, though a heading row shows no text. Without them, it starts at the first top of a text
        # below as many tops as there are heading rows.
        across = []
        for top in sorted(rules):
            if not across or top - across[-1] > near:
                across.append(top)
        distinct = []
        for top in sorted(top for _, top, _, _ in objects):
            if not distinct or top - distinct[-1] > near:
                distinct.append(top)
        if len(across) > headings + 1:
            below = across[headings] - near
        else:
            below = distinct[headings] - near if len(distinct) > headings else float("inf")
        body = [o for o in objects if o[1] >= below]
        figures = [o for o in body if o[0] in grid]
        tops = []
        for top in sorted(top for _, top, _, _ in figures):
            if not tops or top - tops[-1] > near:
                tops.append(top)
        pages.append((across, grid, row_heads, body, figures, tops))
    # The summaries of a cell stand as far apart as two figures one below the other at the least, and an innermost row
    # heading is as tall as they are together. The pitch is the grid's, alike on every page: a page whose rows show
    # no figure of some summary, nor a row heading, leaves it to the others.
    pitch = min([b - a for _, _, _, _, _, tops in pages for a, b in zip(tops, tops[1:])] +
                [height / width for _, _, row_heads, body, _, _ in pages
                 for left, _, height, _ in body if left in row_heads and height > 0], default=0)
    lines = []
    for number, (across, grid, row_heads, body, figures, tops) in enumerate(pages):
        # Below its heading rows, each row of the grid is from one line across to the next, its first summary as far
        # below the line as any text of the body stands at least below the line above it.
        if len(across) > headings + 1 and body:
            inset = min(top - max((line for line in across if line <= top + near), default=top)
                        for _, top, _, _ in body)
            rows = [line + inset for line in across[headings:-1]]
        else:
            # A row starts where a row heading does (an outer one spans the rows of its group, from the first), and
            # where the figures leave more room than between the summaries of a cell, one below the other.
            row_starts = sorted({top for left, top, _, _ in body if left in row_heads} |
                                {b for a, b in zip([None] + tops, tops)
                                 if a is None or width == 1 or b - a > pitch + near})
            rows = [top for at, top in enumerate(row_starts) if at == 0 or top - row_starts[at - 1] > near]
        at = {}
        for left, top, _, text in figures:
            at.setdefault(left, []).append((top, text))
        for column in at.values():
            column.sort()
        if number == 0:
            lines += [[""] * (labels + width * len(grid)) for _ in range(headings)]
        for start in rows:
            line = [""] * labels
            for left in grid:
                column = at.get(left, [])
                for k in range(width):
                    place = start + k * pitch
                    i = bisect.bisect_left(column, (place - near,))
                    line.append(column[i][1] if i < len(column) and column[i][0] <= place + near else "")
            lines.append(line)
    return lines


# The workbook: a row of a sheet is a line, its cells shown by their own number formats as the report formats them,
# so that a line reads as the printed one; every sheet continues the one before.
def read_excel(path):
    rows = read_excel_cells(path)
    # A cell holds a figure whole: a reader shows a negative one that rounds to zero as -0.00, which the printed
    # report, rounding first, shows as 0.00.
    rows = [[NEGATIVE_ZERO.sub(r"\1", cell) for cell in row] for row in rows]
    return section_lines("\n".join(" ".join(cell for cell in row if cell) for row in rows))[0]


NEGATIVE_ZERO = re.compile(r"^-((?:0|,)*(?:\.0+)?%?)$")


def read_excel_cells(path):
    """Every row of the sheets as the texts of its cells, numbers and dates as the workbook's own codes show them, as
    separated values hold them: a cross-tab's lines."""
    return read_excel_cells_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_excel_cells_once(identity):
    import xlrd
    book = xlrd.open_workbook(str(identity[0]), formatting_info=True)
    rows = []
    for sheet in book.sheets():
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                code = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
                row.append(excel_text(cell.ctype, cell.value, code, book.datemode))
            rows.append(row)
    return rows


def excel_text(kind, value, code, datemode):
    import xlrd
    if kind in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return ""
    if kind == xlrd.XL_CELL_TEXT:
        return value
    if kind == xlrd.XL_CELL_BOOLEAN:
        return "True" if value else "False"
    if kind == xlrd.XL_CELL_ERROR:
        return "#ERROR"
    return number_text(value, code, datemode)


def code_sections(code):
    """A number format's sections (positive; negative; zero; text), apart at the semicolons outside quotes."""
    sections, current, quoted = [], "", False
    for ch in code:
        if ch == '"':
            quoted = not quoted
        if ch == ";" and not quoted:
            sections.append(current)
            current = ""
        else:
            current += ch
    return sections + [current]


DATE_TOKEN = re.compile(r'"[^"]*"|\\.|AM/PM|A/P|yyyy|yy|mmmm|mmm|mm|m|dddd|ddd|dd|d|hh|h|ss|s|\[[^\]]*\]|.', re.I)


def number_text(value, code, datemode):
    """A number as a format code shows it: the codes of dates and times, and of numbers with decimals, thousands
    marks, a percent sign and literal texts."""
    import datetime
    from decimal import Decimal, ROUND_HALF_UP
    sections = code_sections(code)
    section = sections[0]
    negative = value < 0
    if negative and len(sections) > 1:
        section, value = sections[1], -value
    elif value == 0 and len(sections) > 2:
        section = sections[2]
    plain = re.sub(r'"[^"]*"|\\.|\[[^\]]*\]', "", section)
    if section.lower() == "general" or not section:
        text = repr(float(value))
        return ("-" if negative and len(sections) > 1 else "") + (text[:-2] if text.endswith(".0") else text)
    if re.search(r"[ydhs]", plain, re.I) or re.fullmatch(r"[^0#?]*m+[^0#?]*", plain, re.I):
        import xlrd
        stamp = xlrd.xldate.xldate_as_datetime(value, datemode)
        stamp = (stamp + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
        tokens = DATE_TOKEN.findall(section)
        twelve = any(t.upper() in ("AM/PM", "A/P") for t in tokens)
        out, after_hour = [], False
        for token in tokens:
            low = token.lower()
            if token.startswith('"'):
                out.append(token[1:-1])
            elif token.startswith("\\"):
                out.append(token[1:])
            elif token.startswith("["):
                continue
            elif low == "yyyy":
                out.append(f"{stamp.year}")
            elif low == "yy":
                out.append(f"{stamp.year % 100:02d}")
            elif low in ("mm", "m"):
                # Minutes after an hour, else the month.
                number = stamp.minute if after_hour else stamp.month
                out.append(f"{number:02d}" if low == "mm" else str(number))
            elif low == "mmmm":
                out.append(stamp.strftime("%B"))
            elif low == "mmm":
                out.append(stamp.strftime("%b"))
            elif low in ("dddd", "ddd"):
                out.append(stamp.strftime("%A" if low == "dddd" else "%a"))
            elif low in ("dd", "d"):
                out.append(f"{stamp.day:02d}" if low == "dd" else str(stamp.day))
            elif low in ("hh", "h"):
                hour = (stamp.hour % 12 or 12) if twelve else stamp.hour
                out.append(f"{hour:02d}" if low == "hh" else str(hour))
                after_hour = True
                continue
            elif low in ("ss", "s"):
                out.append(f"{stamp.second:02d}" if low == "ss" else str(stamp.second))
            elif low == "am/pm":
                out.append("AM" if stamp.hour < 12 else "PM")
            elif low == "a/p":
                out.append("A" if stamp.hour < 12 else "P")
            else:
                out.append(token)
            # An m is the minutes after an hour, past the separators between; a part of a date ends that.
            if low in ("yyyy", "yy", "mmmm", "mmm", "dddd", "ddd", "dd", "d"):
                after_hour = False
        return "".join(out)
    digits = re.search(r"[#0?][#0?,]*(\.[#0?]*)?|\.[#0?]+", section)
    pattern = digits.group(0) if digits else ""
    decimals = len(pattern.split(".")[1]) if "." in pattern else 0
    number = Decimal(repr(float(value))) * (100 if "%" in plain else 1)
    rounded = number.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    body = f"{abs(rounded):,.{decimals}f}" if "," in pattern.split(".")[0] else f"{abs(rounded):.{decimals}f}"
    if rounded < 0 or (negative and len(sections) == 1 and rounded != 0):
        body = "-" + body
    # The literal texts and signs around the digits stand where the code puts them.
    start = section.find(pattern) if pattern else -1
    before, after = (section[:start], section[start + len(pattern):]) if start >= 0 else ("", "")
    literal = lambda part: re.sub(r'"([^"]*)"|\\(.)|\[[^\]]*\]|_.|\*.', lambda m: m.group(1) or m.group(2) or "", part)
    return literal(before) + body + literal(after)


# The XML document: judged first by its schema, with xmllint, then read with Python's XML reader as the lines of its
# areas in document order, each a marker and its fields as (name, type, text or None for no value). A subreport's
# details and footer follow the record that holds it, as SD and SRF. A round validates all its documents in one run.
SCHEMA = Path(__file__).resolve().parents[3] / "docs" / "xml-export.xsd"
XML_AREAS = {"GroupHeader": "GH", "GroupFooter": "GF", "ReportHeader": "RH", "ReportFooter": "RF", "Details": "D"}
_validity = {}


def validate_xml(paths):
    """Validates documents against the schema in one run of xmllint; their reasons to fail are kept for read_xml."""
    paths = [p for p in paths if p.exists()]
    if not paths:
        return
    run = subprocess.run(["xmllint", "--noout", "--schema", str(SCHEMA)] + [str(p) for p in paths],
                         capture_output=True)
    report = run.stderr.decode("utf-8", "replace").splitlines()
    for path in paths:
        name = str(path)
        errors = [line for line in report if line.startswith(name + ":")]
        valid = any(line == f"{name} validates" for line in report)
        _validity[file_identity(path)] = None if valid else ("; ".join(errors[:3]) or "it does not validate")


def xml_invalid(path):
    identity = file_identity(path)
    if identity not in _validity:
        validate_xml([path])
    return _validity[identity]


def read_xml_cells(path):
    """The lines of the document's cross-tabs, as separated values hold them: each row the texts of its cells."""
    return read_xml_cells_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_xml_cells_once(identity):
    import xml.etree.ElementTree as ElementTree
    return [[cell.text or "" for cell in row.findall("Cell")]
            for grid in ElementTree.parse(identity[0]).getroot().iter("CrossTab") for row in grid.findall("Row")]


def read_xml(path):
    return read_xml_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_xml_once(identity):
    import xml.etree.ElementTree as ElementTree
    lines = []

    def fields(element):
        return [(f.get("Name"), f.get("Type"), None if f.get("Null") == "true" else (f.text or ""))
                for f in element if f.tag == "Field"]

    def walk(element, level, inner):
        for child in element:
            if child.tag == "Group":
                walk(child, int(child.get("Level")), inner)
            elif child.tag in XML_AREAS:
                marker = XML_AREAS[child.tag]
                if inner:
                    marker = {"D": "SD", "RF": "SRF"}.get(marker, "S" + marker)
                elif marker in ("GH", "GF"):
                    marker += str(level)
                lines.append((marker, fields(child)))
                for subreport in (c for c in child if c.tag == "Subreport"):
                    walk(subreport, 0, True)

    walk(ElementTree.parse(identity[0]).getroot(), 0, False)
    return lines
