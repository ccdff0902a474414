"""What a report must show, computed from the case's data by SQL and by the rules of grouping, ranking and totalling,
never from the engine's output.

The result is the report's lines in order, each a marker (D, GH1, GF1, RF ...) and its cells as the report prints
them; a cell is a text, or a set of texts where the value is not exact (a deviation may round either way).
"""

import datetime
import functools
import math
import unicodedata
from fractions import Fraction

import data as data_module
import design

# The engine's day number of 30 December 1899 is 2415018 (its automation dates are day numbers less that), so that
# its day 0 falls one day after the Julian day 0.
JULIAN_OF_ORDINAL = 1721424


# Texts compare as the user's locale does: letters first, then accents, then case (small before capital), and
# trailing blanks do not count.
def text_key(text):
    text = text.rstrip(" ")
    decomposed = unicodedata.normalize("NFD", text)
    bases, accents = [], []
    for ch in decomposed:
        if unicodedata.combining(ch):
            if accents:
                accents[-1] += ch
        else:
            bases.append(ch.casefold())
            accents.append("")
    cases = [0 if ch == ch.lower() else 1 for ch in unicodedata.normalize("NFD", text) if not unicodedata.combining(ch)]
    return ("".join(bases), tuple(accents), tuple(cases))


def day_number(iso):
    return datetime.date.fromisoformat(iso[:10]).toordinal() + JULIAN_OF_ORDINAL


def date_of(number):
    return datetime.date.fromordinal(number - JULIAN_OF_ORDINAL)


def period(iso, condition):
    """The number of the period that holds a date, and the period's first day."""
    d = day_number(iso)
    day = date_of(d)
    y, m = day.year, day.month
    if condition == 0:
        return d, day
    if condition == 1:
        n = (d + 2) // 7
        return n, date_of(n * 7 - 2)
    if condition == 2:
        n = (d + 2) // 14
        return n, date_of(n * 14 - 2)
    if condition == 3:
        half = 2 * (12 * y + m) - 2 + (1 if day.day > 15 else 0)
        return half, day.replace(day=16 if day.day > 15 else 1)
    if condition == 4:
        return 12 * y + m - 1, day.replace(day=1)
    if condition == 5:
        return 4 * y + (m - 1) // 3, datetime.date(y, (m - 1) // 3 * 3 + 1, 1)
    if condition == 6:
        return 2 * y + (1 if m > 6 else 0), datetime.date(y, 7 if m > 6 else 1, 1)
    return y, datetime.date(y, 1, 1)


# The periods of a time of day that a date-time is grouped by: seconds, minutes, hours, and the halves of a day.
TIME_PERIODS = (15, 16, 17, 18)


def time_period(iso, condition):
    """The key of the period of a day that holds a date-time, and the name that the group prints: the period's first
    moment, its hour without a leading zero standing in two places."""
    stamp = datetime.datetime.fromisoformat(iso)
    if condition == 16:
        stamp = stamp.replace(second=0)
    elif condition == 17:
        stamp = stamp.replace(minute=0, second=0)
    elif condition == 18:
        stamp = stamp.replace(hour=12 if stamp.hour >= 12 else 0, minute=0, second=0)
    hour = stamp.hour % 12 or 12
    name = f"{date_text(stamp.date())} {hour:2d}:{stamp.minute:02d}:{stamp.second:02d}{'AM' if stamp.hour < 12 else 'PM'}"
    return (stamp.isoformat(),), name


# Printing, as the report's default formats print.
def money(hundredths):
    """A number held in hundredths (an int or a Fraction), rounded half away from zero, with thousands marks."""
    value = Fraction(hundredths)
    cents = math.floor(abs(value) + Fraction(1, 2))
    sign = "-" if value < 0 and cents else ""
    return f"{sign}{cents // 100:,}.{cents % 100:02d}"


def near_money(value):
    """A number that is not exact (in hundredths, as a float): either rounding of it."""
    low = math.floor(value)
    return {money(low), money(low + 1)} if abs(value - round(value)) > 1e-6 else {money(round(value))}


def date_text(day):
    return f"{day.month}/{day.day}/{day.year}"


def date_time_text(iso):
    stamp = datetime.datetime.fromisoformat(iso)
    hour = stamp.hour % 12 or 12
    return f"{date_text(stamp.date())} {hour}:{stamp.minute:02d}:{stamp.second:02d}{'AM' if stamp.hour < 12 else 'PM'}"


def show(kind, value):
    if value is None:
        return ""
    if kind == "number":
        return money(value)
    if kind == "integer":
        return str(value)
    if kind == "date":
        return date_text(datetime.date.fromisoformat(value))
    if kind == "datetime":
        return date_time_text(value)
    if kind == "boolean":
        return "True" if value else "False"
    return " ".join(str(value).split())


def compare_values(kind, a, b):
    """Ascending order of two values of a kind; a null comes first."""
    if a is None or b is None:
        return (a is not None) - (b is not None)
    if kind == "string":
        a, b = text_key(a), text_key(b)
    return (a > b) - (a < b)


def compare_sorted(kind, a, b):
    """Ascending order of two values of a record sort, which compares an absent number as the number 0, as the saved
    records' order does."""
    if kind == "number":
        a, b = a or 0, b or 0
    return compare_values(kind, a, b)


class Record(dict):
    """One joined row, by "Table.Column"; numbers as stored by the judge (amounts in hundredths)."""


def records(db, spec, used_tables_only=False):
    """The records that the report reads. With `used_tables_only`, a report that uses no field of the sales (a
    cross-tab of the customers) reads only the tables whose fields it uses: each customer is a record."""
    used = design.used_fields(spec)
    tables = design.tables_of(used)
    if used_tables_only and "Customers" in tables and not any(f.startswith("Sales.") for f in used):
        tables.remove("Sales")
    columns = [f"{t}.{c}" for t in tables for c in design.TABLE_COLUMNS[t]]
    joins = "Sales"
    if "Customers" in tables:
        joins = "Customers" if "Sales" not in tables else joins + " JOIN Customers ON Customers.CustId = Sales.CustId"
    if "Regions" in tables:
        joins += " JOIN Regions ON Regions.Region = Customers.Region"
    rows = db.execute(f"SELECT {', '.join(columns)} FROM {joins}").fetchall()
    result = [Record(zip(columns, row)) for row in rows]
    for r in result:
        # Integers of the report are numbers held in hundredths, as amounts are.
        for name in ("Sales.Id", "Sales.Qty", "Sales.CustId", "Customers.CustId", "Customers.Parent"):
            if name in r and r[name] is not None:
                r[name] = r[name] * 100
    if "selection" in spec:
        test = design.selection_test(spec)
        result = [r for r in result if test(unscaled(r))]
    return result


def unscaled(record):
    r = dict(record)
    for name in ("Sales.Id", "Sales.Qty"):
        if r.get(name) is not None:
            r[name] //= 100
    return r


def value_kind(field):
    kind = design.KIND[field]
    return "number" if kind == "integer" else kind


def group_key(group, record, variants=(), integers=False):
    """The value by which a record falls into a group of a level, and the name that the group prints. SQLite's
    INTEGER columns are numbers in a report, and a server's integers integers (`integers`): their names differ."""
    field, kind = group["field"], design.KIND[group["field"]]
    value = record[field]
    if group["direction"] == 3:
        for i, (name, values) in enumerate(group["specified"]):
            if value in values:
                return (i - len(group["specified"]) - 1,), name
        if group.get("others") == "own":
            # After the named groups, a group for each value of no named group, in the values' order.
            return (2, value is not None) + (text_key(value) if value is not None else ()), show("string", value)
        return (0,), "Others"
    if kind == "datetime" and group["condition"] in TIME_PERIODS:
        return time_period(value, group["condition"])
    if kind in ("date", "datetime"):
        number, first = period(value, group["condition"])
        # A date-time grouped by a period of days is named by the period's first day, as a date.
        return (number,), date_text(first)
    if kind == "string":
        return text_key(value), show("string", value)
    if kind == "boolean":
        return (value,), show("boolean", value)
    if integers and kind == "integer":
        return (value is not None, value), show("integer", None if value is None else value // 100)
    return (value is not None, value), show("number", value)


def compare_groups(group, a, b):
    ka, kb = a, b
    if group["direction"] == 1:
        ka, kb = kb, ka
    return (ka > kb) - (ka < kb)


def order_records(spec, rows, variants):
    def compare(a, b):
        for g in spec["groups"]:
            c = compare_groups(g, group_key(g, a, variants, "server" in spec)[0],
                               group_key(g, b, variants, "server" in spec)[0])
            if c:
                return c
        for sort in spec["sorts"]:
            kind = value_kind(sort["field"])
            c = compare_sorted(kind, a[sort["field"]], b[sort["field"]])
            if sort["direction"] == 1:
                c = -c
            if c:
                return c
        return 0
    return sorted(rows, key=functools.cmp_to_key(compare))


class Group:
    def __init__(self, level, key, name, position):
        self.level, self.key, self.name, self.position = level, key, name, position
        self.records, self.children = [], []


def tree(spec, ordered, variants):
    """The groups of every level, in the order of the records, with each record's position."""
    root = Group(0, None, None, 0)
    root.records = list(ordered)
    for position, record in enumerate(ordered):
        node = root
        for level, g in enumerate(spec["groups"], 1):
            key, name = group_key(g, record, variants, "server" in spec)
            if not node.children or node.children[-1].key != key:
                node.children.append(Group(level, key, name, position))
            node = node.children[-1]
            node.records.append(record)
    return root


class Totals:
    """The summaries of a set of records, by SQL over the case's database where a figure can be had there."""

    def __init__(self, db):
        self.db = db

    def values(self, records, field):
        return [r[field] for r in records if r[field] is not None]

    def summary(self, summary, records):
        op, field = summary["op"], summary["field"]
        kind = value_kind(field)
        values = self.values(records, field)
        if field == "Sales.Amount" and op in (0, 1, 6):
            ids = ",".join(str(r["Sales.Id"] // 100) for r in records) or "NULL"
            total, count = self.db.execute(
                f"SELECT SUM(Amount), COUNT(Amount) FROM Sales WHERE Id IN ({ids})").fetchone()
            if op == 6:
                # A count over records without values reads 0; over no records at all it has no value.
                return count if records else None
            if not count:
                return None
            return total if op == 0 else Fraction(total, count)
        if op == 6:
            return len(values) if records else None
        if op == 9:
            # A distinct count that was given no value has none.
            keys = {text_key(v) if kind == "string" else v for v in values}
            return len(keys) if keys else None
        if not values:
            return None
        if op in (4, 5):
            key = functools.cmp_to_key(lambda a, b: compare_values(kind, a, b))
            return (max if op == 4 else min)(values, key=key)
        if op in (2, 3, 7, 8):
            n = len(values)
            correction = 1 if op in (2, 3) else 0
            if n - correction == 0:
                return 0.0
            s, q = sum(values), sum(v * v for v in values)
            variance = abs((n * (q / 100.0) - s * s / 100.0) / (n * (n - correction)))
            return math.sqrt(variance) * 10.0 if op in (3, 8) else variance
        if op == 13:
            ordered = sorted(values)
            n = len(ordered)
            return Fraction(ordered[(n - 1) // 2] + ordered[n // 2], 2)
        if op in (10, 11, 12):
            pairs = [(r[field], r[summary["second"]]) for r in records
                     if r[field] is not None and r[summary["second"]] is not None]
            return paired(op, pairs)
        if op == 14:
            return percentile(sorted(values), summary["n"])
        if op in (15, 16):
            ordered = sorted(values, reverse=op == 15)
            return ordered[summary["n"] - 1] if len(ordered) >= summary["n"] else None
        if op in (17, 18):
            # The most frequent values first, values of equal frequency in ascending order.
            counts = {}
            for v in values:
                counts[v] = counts.get(v, 0) + 1
            ranked = sorted(counts, key=lambda v: (-counts[v], v))
            n = summary.get("n", 1)
            return ranked[n - 1] if len(ranked) >= n else None
        raise KeyError(op)

    def percentage(self, percent, group, parent, root):
        """A group's sum or count of amounts as a percentage (in hundredths) of the same total of the report or of
        the group around it; none for a group without the total. A total of zero to divide by changes nothing: the
        group's own total stands (a count in hundredths, as numbers are held)."""
        summary = {"op": percent["op"], "field": "Sales.Amount"}
        own = self.summary(summary, group.records)
        base = self.summary(summary, (root if percent["of"] == "report" else parent).records)
        if own is None:
            return None
        if not base:
            return Fraction(own) * (100 if percent["op"] == 6 else 1)
        return Fraction(own) * 10000 / Fraction(base)

    def cell(self, summary, records):
        value = self.summary(summary, records)
        op, field = summary["op"], summary["field"]
        if value is None:
            return ""
        if op in (6, 9):
            return str(value)
        if op in (2, 3, 7, 8, 10, 11, 12):
            return near_money(value)
        if op in (4, 5, 15, 16, 17, 18):
            kind = design.KIND[field]
            return show(kind, value // 100 if kind == "integer" else value)
        return money(value)


def percentage_cell(value):
    """A percentage in hundredths as the percent format prints it; a value that lies within a rounding error of a
    tie may round either way."""
    if value is None:
        return ""
    low = math.floor(value)
    if abs(value - low - Fraction(1, 2)) < Fraction(1, 10 ** 6):
        return {money(low) + "%", money(low + 1) + "%"}
    return money(value) + "%"


def paired(op, pairs):
    """Correlation (in hundredths of the coefficient), covariance and weighted average of pairs in the engine's scale
    (amounts in hundredths, quantities times 100), by the accumulators' formulas."""
    n = len(pairs)
    if not n:
        return None
    sx = sum(x for x, _ in pairs)
    sy = sum(y for _, y in pairs)
    sxy = sum(x * y for x, y in pairs)
    if op == 10:
        a = sum(x * x for x, _ in pairs) - sx * sx / n
        b = sum(y * y for _, y in pairs) - sy * sy / n
        denominator = math.sqrt(abs(a * b))
        return None if denominator == 0.0 else (sxy - sy * sx / n) / denominator * 100.0
    if op == 11:
        return ((sxy - sy * sx / n) / n) / 100.0
    return None if sy == 0 else Fraction(sxy, sy)


def percentile(ordered, p):
    """The value at (N + 1) p %, or the mean of the two values about a position between ranks."""
    n = len(ordered)
    if not n:
        return None
    position = (n + 1) * p * 0.01
    position = n if position > n else max(position, 1.0)
    k = int(position)
    exact = math.floor(position) == position
    value = ordered[k - 1]
    if not exact and k < n:
        return Fraction(value + ordered[k], 2)
    return value


def rank(spec, node, totals, root=None):
    """Sorts and cuts the groups below a node as a ranked group asks, from the outermost level in."""
    root = root or node
    if not node.children:
        return
    g = spec["groups"][node.children[0].level - 1]
    if "rank" in g:
        r = g["rank"]
        summary = {"op": r["by"], "field": "Sales.Amount"}
        descending = r["descending"] if r["order"] == 1 else r["order"] == 2

        def ranked_value(group):
            if r.get("percent"):
                return totals.percentage(spec["percent"], group, node, root)
            return totals.summary(summary, group.records)

        def compare(a, b):
            va, vb = ranked_value(a), ranked_value(b)
            c = (va is not None) - (vb is not None) if va is None or vb is None else (va > vb) - (va < vb)
            if descending:
                c = -c
            return c or (a.position > b.position) - (a.position < b.position)
        ordered = sorted(node.children, key=functools.cmp_to_key(compare))
        if r["order"] in (2, 3) and r["n"] < len(ordered):
            kept, dropped = ordered[:r["n"]], ordered[r["n"]:]
            if not r["discard"]:
                others = Group(kept[0].level, None, "Others", min(d.position for d in dropped))
                others.records = sorted((rec for d in dropped for rec in d.records), key=node.records.index)
                kept.append(others)
            ordered = kept
        node.children = ordered
    for child in node.children:
        rank(spec, child, totals, root)


def arrange_hierarchy(spec, root, db):
    """A group grouped as a tree: the groups in the order of the tree, each root in its group's place and each group's
    children after it in their groups' order, with their depths and the records of their subtrees, as SQL gives them
    from the groups' ids and parents' ids. A group whose parent is itself or no group is a root."""
    if not spec["groups"] or "hierarchy" not in spec["groups"][-1]:
        return
    # The tree is the innermost group's, within each group around it.
    for node in root.children if len(spec["groups"]) > 1 else [root]:
        arrange_tree(spec["groups"][-1], node, db)


def arrange_tree(group, node, db):
    field, parent = group["field"], group["hierarchy"]["parent"]
    groups = node.children
    db.execute("DROP TABLE IF EXISTS temp.Tree")
    db.execute("CREATE TEMP TABLE Tree (Position INTEGER, Id INTEGER, Parent INTEGER)")
    db.executemany("INSERT INTO Tree VALUES (?, ?, ?)",
                   [(i, g.records[0][field], g.records[0][parent]) for i, g in enumerate(groups)])
    edges = ("Edge (Child, Above) AS (SELECT c.Position, p.Position FROM Tree c JOIN Tree p "
             "ON p.Id = c.Parent AND p.Id <> c.Id)")
    order = db.execute(
        f"WITH RECURSIVE {edges}, Walk (Position, Depth, Path) AS ("
        "SELECT Position, 0, printf('%06d', Position) FROM Tree WHERE Position NOT IN (SELECT Child FROM Edge) "
        "UNION ALL SELECT e.Child, w.Depth + 1, w.Path || '.' || printf('%06d', e.Child) "
        "FROM Edge e JOIN Walk w ON e.Above = w.Position) "
        "SELECT Position, Depth FROM Walk ORDER BY Path").fetchall()
    below = {}
    for top, position in db.execute(
            f"WITH RECURSIVE {edges}, Below (Top, Position) AS (SELECT Position, Position FROM Tree "
            "UNION ALL SELECT b.Top, e.Child FROM Below b JOIN Edge e ON e.Above = b.Position) "
            "SELECT Top, Position FROM Below ORDER BY Top, Position"):
        below.setdefault(top, []).append(position)
    for position, depth in order:
        groups[position].depth = depth
        groups[position].subtree = [r for p in below[position] for r in groups[p].records]
    node.children = [groups[position] for position, _ in order]


def walk(node, levels):
    """The records as they print, group by group."""
    if node.level == levels:
        return list(node.records)
    return [r for child in node.children for r in walk(child, levels)]


class Expected:
    def __init__(self, spec, lines, printed, rows, columns):
        self.spec, self.lines, self.printed, self.rows, self.columns = spec, lines, printed, rows, columns


def formula_value(formula, record):
    name = formula["name"]
    if name == "Twice":
        return record["Sales.Id"] * 2 + 100
    if name == "Label":
        return record["Sales.Cat"] + "/" + record["Customers.Region"]
    if name == "Later":
        return (datetime.date.fromisoformat(record["Sales.Day"]) + datetime.timedelta(days=10)).isoformat()
    if name == "Signed":
        return record["Sales.Id"] if record["Sales.Flag"] else -record["Sales.Id"]
    if name == "Short":
        return record["Sales.Cat"][:3]
    if name == "Rest":
        return record["Sales.Id"] // 100 % formula["m"] * 100
    raise KeyError(name)


def repeats(kind, value, previous):
    """Whether a value repeats the previous record's, as a field that hides duplicates sees it: two missing values
    are equal; texts that differ in trailing blanks alone may be taken either way (None)."""
    if value is None or previous is None:
        return value is None and previous is None
    if kind == "string" and value != previous:
        return None if value.rstrip(" ") == previous.rstrip(" ") else False
    return value == previous


def detail_cells(spec, record, running_value, previous=None):
    """A detail line's cells; `previous` is the record that the data gives before this one, if any."""
    cells = []
    for item in spec["details"]:
        if "field" in item:
            kind = design.KIND[item["field"]]
            value = record[item["field"]]
            if kind == "integer" and value is not None:
                value //= 100
            if item["field"] == "Sales.Amount" and spec["options"].get("suppress_field") and \
                    (record["Sales.Id"] // 100) % spec["options"]["suppress_field"] == 0:
                cells.append("")
                continue
            text = show(kind, value)
            if item.get("duplicates") and previous is not None:
                repeated = repeats(kind, record[item["field"]], previous[item["field"]])
                text = "" if repeated else {text, ""} if repeated is None else text
            cells.append(text)
        elif "formula" in item:
            formula = next(f for f in spec["formulas"] if f["name"] == item["formula"])
            value = formula_value(formula, record)
            cells.append("" if item.get("zero") and value == 0 else show(formula["kind"], value))
        else:
            cells.append(running_value)
    if spec["options"].get("suppress_text"):
        cells.append("")
    return cells


def compute(spec, case_data, variants=()):
    """The report's lines and rows; variants are flags of known faults, under which the judge computes what the
    engine shows while the fault lasts."""
    if "crosstab" in spec or "olap" in spec:
        # A cross-tab's table, or an OLAP grid's, is computed as its outputs are judged (crosstab.py, olap.py), from
        # the data kept here.
        expected = Expected(spec, [], [], [], [])
        expected.data = case_data
        return expected
    db = data_module.memory(case_data)
    totals = Totals(db)
    ordered = order_records(spec, records(db, spec), variants)
    root = tree(spec, ordered, variants)
    rank(spec, root, totals)
    arrange_hierarchy(spec, root, db)
    if "group_selection" in spec:
        # Group selection leaves out the outermost groups of fewer records; the report's totals keep them, since
        # they are made while the records are read.
        root.children = [c for c in root.children if len(c.records) >= spec["group_selection"]]
    printed = walk(root, len(spec["groups"]))
    lines = []
    running = {"values": [], "seen": 0}

    def running_cell(record):
        r = spec["running"]
        value = record["Sales.Amount"]
        if value is not None:
            running["values"].append(value)
        values = running["values"]
        if r["op"] == 6:
            record["@running"] = len(values) * 100
            return str(len(values))
        if not values:
            record["@running"] = None
            return {"", "0.00"}
        record["@running"] = sum(values) if r["op"] == 0 else max(values)
        return money(record["@running"])

    depths = {}

    def emit(node):
        for child in node.children:
            level = child.level
            first = len(lines)
            lines.append((f"GH{level}", [child.name]))
            if "running" in spec and spec["running"]["reset"] == level:
                running["values"] = []
            if child.children:
                emit(child)
            else:
                for record in child.records:
                    details(record)
            if not (spec["options"].get("suppress_footer") and level == len(spec["groups"])):
                # Only the tree's own footer takes in the groups below each group.
                cells = [totals.cell(s, child.subtree if hasattr(child, "subtree") and
                                     design.across_hierarchy(spec, s) else child.records) for s in spec["summaries"]]
                if "percent" in spec:
                    cells.append(percentage_cell(totals.percentage(spec["percent"], child, node, root)))
                lines.append((f"GF{level}", cells))
            if hasattr(child, "depth"):
                depths.update({i: child.depth for i in range(first, len(lines))})

    previous_of = {id(r): p for p, r in zip([None] + printed, printed)}

    def details(record):
        cell = running_cell(record) if "running" in spec else None
        suppress = spec["options"].get("suppress_details")
        if suppress and (record["Sales.Id"] // 100) % suppress == 0:
            return
        lines.append(("D", detail_cells(spec, record, cell, previous_of.get(id(record)))))
        if design.has_foot(spec):
            lines.append(("DF", [str(record["Sales.Id"] // 100)]))
        if "second" in spec["options"]:
            lines.append(("E", [str(record["Sales.Id"] // 100)]))
        if "subreport" in spec:
            lines.extend(subreport_lines(spec["subreport"], record, db, totals))

    if spec["groups"]:
        emit(root)
    else:
        for record in root.records:
            details(record)
    lines.append(("RF", [totals.cell(s, root.records) for s in spec["summaries"]]))
    if spec["options"].get("hide_details"):
        # Hidden details print nothing of theirs: not their lines, their second section or their subreports.
        kept = [i for i, line in enumerate(lines) if line[0] not in DETAIL_MARKERS]
        depths = {new: depths[old] for new, old in enumerate(kept) if old in depths}
        lines = [lines[i] for i in kept]
    columns = row_columns(spec)
    rows = [[row_cell(spec, c, r) for c in columns] for r in printed]
    expected = Expected(spec, lines, printed, rows, columns)
    expected.db, expected.totals = db, totals
    # The depth in the tree of the group that each line belongs to, where the report groups as a tree.
    expected.depths = depths
    return expected


DETAIL_MARKERS = ("D", "DF", "E", "SD", "SRF")


def subreport_lines(subreport, record, db, totals):
    """The subreport of a detail line: every record of the table whose linked field equals the line's, by id."""
    link = subreport["link"]
    column = link.split(".")[1]
    rows = db.execute(f"SELECT Id, Amount FROM Sales WHERE {column} = ? ORDER BY Id", (record[link],)).fetchall()
    lines = [("SD", [str(i), show("number", amount)]) for i, amount in rows]
    chosen = [Record({"Sales.Id": i * 100, "Sales.Amount": amount}) for i, amount in rows]
    lines.append(("SRF", [totals.cell({"op": op, "field": "Sales.Amount"}, chosen) for op in subreport["summaries"]]))
    return lines


def row_columns(spec):
    used = design.used_fields(spec)
    tables = design.tables_of(used)
    columns = [f"{t}.{c}" for t in tables for c in design.TABLE_COLUMNS[t] if f"{t}.{c}" in used]
    return columns + ["@" + f["name"] for f in spec["formulas"]]


def row_cell(spec, column, record):
    """A cell of GetNextRows as the oracle's script writes it."""
    if column.startswith("@"):
        formula = next(f for f in spec["formulas"] if f["name"] == column[1:])
        value, kind = formula_value(formula, record), formula["kind"]
    else:
        value, kind = record[column], value_kind(column)
    if value is None:
        return "E:"
    if kind == "number":
        return ("N", Fraction(value, 100))
    if kind == "boolean":
        return f"B:{1 if value else 0}"
    if kind == "string":
        return "S:" + value
    stamp = datetime.datetime.fromisoformat(value)
    return f"T:{stamp.year}-{stamp.month}-{stamp.day} {stamp.hour}:{stamp.minute}:{stamp.second}"

