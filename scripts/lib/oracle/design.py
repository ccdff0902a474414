"""A random report over the data of data.py, described as plain data: what script.py builds through automation and
what judge.py computes from SQL. Each choice is drawn from the case's random generator.
"""

import random

# The columns that a report may show: table, column, kind.
COLUMNS = [
    ("Sales", "Id", "integer"), ("Sales", "Name", "string"), ("Sales", "Cat", "string"),
    ("Sales", "Amount", "number"), ("Sales", "Qty", "integer"), ("Sales", "Day", "date"),
    ("Sales", "Stamp", "datetime"), ("Sales", "Flag", "boolean"),
    ("Customers", "Customer", "string"), ("Customers", "Region", "string"),
    ("Regions", "Manager", "string"),
]
KIND = {f"{t}.{c}": k for t, c, k in COLUMNS}
# Columns that only a hierarchical group uses: a customer's id and its parent's.
KIND.update({"Customers.CustId": "integer", "Customers.Parent": "integer"})
TABLE_ORDER = ["Sales", "Customers", "Regions"]
TABLE_COLUMNS = {
    "Sales": ["Id", "Name", "Cat", "Amount", "Qty", "Day", "Stamp", "Flag", "CustId"],
    "Customers": ["CustId", "Customer", "Region", "Parent"],
    "Regions": ["Region", "Manager"],
}

# The values of a detail line, as many as fit across the page.
MOST_DETAILS = 5
MOST_SUMMARIES = 5

# Group conditions of the automation interface, by the kind of the field grouped on.
EACH = 14
DATE_CONDITIONS = {0: "daily", 1: "weekly", 2: "biweekly", 3: "semimonthly", 4: "monthly", 5: "quarterly",
                   6: "semiannually", 7: "annually"}

# Summary operations of the automation interface over a number, and over any field.
NUMBER_SUMMARIES = {0: "sum", 1: "average", 2: "sample variance", 3: "sample deviation", 4: "maximum",
                    5: "minimum", 6: "count", 7: "population variance", 8: "population deviation",
                    9: "distinct count", 13: "median", 17: "mode"}
ANY_SUMMARIES = {4: "maximum", 5: "minimum", 6: "count", 9: "distinct count"}
# Summaries of an amount with a second field (the quantity) or a number: correlation, covariance, weighted average,
# percentile, nth largest, nth smallest and nth most frequent.
PAIRED_SUMMARIES = {10: "correlation", 11: "covariance", 12: "weighted average"}
COUNTED_SUMMARIES = {14: (10, 90), 15: (1, 4), 16: (1, 4), 18: (1, 3)}

# Formulas whose fields are never null, with what they give; judge.py computes each of them again.
FORMULAS = [
    ("Twice", "{Sales.Id} * 2 + 1", "number"),
    ("Label", "{Sales.Cat} & \"/\" & {Customers.Region}", "string"),
    ("Later", "{Sales.Day} + 10", "date"),
    ("Signed", "If {Sales.Flag} Then {Sales.Id} Else -{Sales.Id}", "number"),
    ("Short", "Left ({Sales.Cat}, 3)", "string"),
]

# Record selections that both sides can read: a formula, and the same test in Python over a row.
SELECTIONS = [
    ("{Sales.Id} > {n}", lambda n: lambda r: r["Sales.Id"] > n, (2, 60)),
    ("{Sales.Cat} <> \"{c}\"", lambda c: lambda r: r["Sales.Cat"] != c, None),
    ("{Sales.Day} >= Date (2022, {m}, 1)", lambda m: lambda r: r["Sales.Day"] >= f"2022-{m:02d}-01", (1, 12)),
    ("{Sales.Flag}", lambda _: lambda r: bool(r["Sales.Flag"]), None),
]


def tables_of(fields):
    used = {f.split(".")[0] for f in fields}
    # A table that links two used ones is joined too; Regions is reached through Customers.
    if "Regions" in used:
        used.add("Customers")
    return [t for t in TABLE_ORDER if t in used or t == "Sales"]


def group(rng, level, inner, categories):
    field = rng.choice(["Sales.Cat", "Sales.Cat", "Customers.Customer", "Customers.Region", "Sales.Day",
                        "Sales.Stamp", "Sales.Name", "Sales.Flag", "Sales.Qty", "Regions.Manager"])
    kind = KIND[field]
    spec = {"field": field, "condition": EACH, "direction": rng.choice([0, 0, 1])}
    if kind in ("date", "datetime"):
        spec["condition"] = rng.choice([0, 1, 4, 4, 5, 7, 2, 3, 6])
    if field == "Sales.Cat" and rng.random() < 0.3:
        # Named groups of one or two categories each; the other categories fall in Others.
        spec["direction"] = 3
        chosen = rng.sample(categories, rng.randint(1, min(3, len(categories))))
        spec["specified"] = []
        while chosen:
            take = rng.randint(1, min(2, len(chosen)))
            spec["specified"].append([f"Named {len(spec['specified']) + 1}", chosen[:take]])
            chosen = chosen[take:]
    roll = rng.random()
    if spec["direction"] != 3 and roll < 0.35:
        spec["rank"] = {"order": rng.choice([1, 2, 2, 3, 3]), "n": rng.randint(1, 4), "by": rng.choice([0, 0, 6]),
                        "descending": rng.random() < 0.5,
                        # Others gathered only in the innermost group, whose Others group has no groups below it.
                        "discard": True if not inner else rng.random() < 0.5}
    return spec


def make(rng, data):
    from data import CATEGORIES
    categories = sorted({row[2] for row in data["sales"]}) or CATEGORIES[:2]
    spec = {"groups": [], "details": [], "sorts": [], "summaries": [], "formulas": [], "options": {}}
    count = rng.choice([0, 1, 1, 2, 2, 3])
    while len(spec["groups"]) < count:
        g = group(rng, len(spec["groups"]), len(spec["groups"]) == count - 1, categories)
        if all(g["field"] != o["field"] for o in spec["groups"]):
            spec["groups"].append(g)
        elif rng.random() < 0.2:
            count -= 1
    columns = [f"{t}.{c}" for t, c, _ in COLUMNS]
    shown = ["Sales.Id"] + rng.sample([c for c in columns if c != "Sales.Id"], rng.randint(1, 4))
    rng.shuffle(shown)
    spec["details"] = [{"field": f} for f in shown]
    if rng.random() < 0.4 and len(spec["details"]) < MOST_DETAILS:
        name, text, kind = rng.choice(FORMULAS)
        spec["formulas"].append({"name": name, "text": text, "kind": kind})
        spec["details"].insert(rng.randrange(len(spec["details"]) + 1), {"formula": name})
    if rng.random() < 0.35 and len(spec["details"]) < MOST_DETAILS:
        spec["running"] = {"op": rng.choice([0, 0, 6, 4]), "reset": rng.randint(0, len(spec["groups"]))}
        spec["details"].append({"running": True})
    for _ in range(rng.choice([0, 1, 1, 2])):
        field = rng.choice(["Sales.Amount", "Sales.Name", "Sales.Day", "Customers.Customer", "Sales.Qty"])
        if all(field != s["field"] for s in spec["sorts"]):
            spec["sorts"].append({"field": field, "direction": rng.choice([0, 1])})
    # The last sort is on the id, so that the order of records that tie on every other key is known.
    spec["sorts"].append({"field": "Sales.Id", "direction": rng.choice([0, 1])})
    ops = rng.sample(sorted(NUMBER_SUMMARIES), rng.randint(1, 3))
    spec["summaries"] = [{"op": op, "field": "Sales.Amount"} for op in ops]
    if rng.random() < 0.35:
        op = rng.choice(sorted(PAIRED_SUMMARIES) + sorted(COUNTED_SUMMARIES))
        extra = {"op": op, "field": "Sales.Amount"}
        if op in PAIRED_SUMMARIES:
            extra["second"] = "Sales.Qty"
        else:
            extra["n"] = rng.randint(*COUNTED_SUMMARIES[op])
        spec["summaries"].append(extra)
    if rng.random() < 0.3:
        spec["summaries"].append({"op": rng.choice(sorted(ANY_SUMMARIES)),
                                  "field": rng.choice(["Sales.Day", "Sales.Name", "Sales.Qty"])})
    # A ranked group ranks by its sum or its count of amounts, which every group footer shows first.
    for g in spec["groups"]:
        if "rank" in g and all(s["op"] != g["rank"]["by"] or s["field"] != "Sales.Amount"
                               for s in spec["summaries"]):
            spec["summaries"].insert(0, {"op": g["rank"]["by"], "field": "Sales.Amount"})
    # As many as fit across the page; a ranked group's summary stands first.
    del spec["summaries"][MOST_SUMMARIES:]
    if rng.random() < 0.4:
        text, test, bounds = rng.choice(SELECTIONS)
        argument = rng.randint(*bounds) if bounds else rng.choice(CATEGORIES)
        spec["selection"] = {"text": text.replace("{n}", str(argument)).replace("{c}", str(argument))
                             .replace("{m}", str(argument)), "template": text, "argument": argument}
    if spec["groups"] and spec["groups"][0]["condition"] == EACH and spec["groups"][0]["direction"] != 3 and \
            "rank" not in spec["groups"][0] and rng.random() < 0.3:
        # Groups of fewer records than this are left out.
        spec["group_selection"] = rng.randint(2, 4)
    if len(data["sales"]) <= 40 and rng.random() < 0.25:
        # Each detail line shows the records of its category again, in a subreport linked by the category.
        spec["subreport"] = {"link": "Sales.Cat", "summaries": rng.sample([0, 1, 4, 6], 2)}
    options = spec["options"]
    options["page_n_of_m"] = rng.random() < 0.7
    if spec["groups"]:
        options["new_page_after"] = rng.random() < 0.2
        options["new_page_before"] = rng.random() < 0.15
        options["repeat_header"] = rng.random() < 0.3
        options["keep_group"] = rng.random() < 0.2
        # The innermost group's footer hidden as a whole.
        options["suppress_footer"] = rng.random() < 0.1
    options["keep_details"] = rng.random() < 0.2
    # A field hidden by a formula, a detail section hidden by one, and a text that is always hidden.
    options["suppress_field"] = rng.randint(2, 4) if rng.random() < 0.25 else 0
    options["suppress_details"] = rng.randint(3, 6) if rng.random() < 0.15 else 0
    options["suppress_text"] = rng.random() < 0.2
    options["tall_details"] = rng.choice([0, 0, 0, 400, 1200])
    if "subreport" not in spec and not options["suppress_details"] and rng.random() < 0.25:
        # A second detail section that shows the id again: either section kept together or not, short or taller than
        # a page, with a new page before or after it.
        options["second"] = {"height": rng.choice([240, 600, 1500, 3000, 6000, 16000]), "keep": rng.random() < 0.6,
                             "keep_first": rng.random() < 0.6, "before": rng.random() < 0.15,
                             "after": rng.random() < 0.15}
    # Drawn after everything else, so that a seed's cases keep what they were given before these came.
    add_percentage(rng, spec)
    add_suppressions(rng, spec)
    if options["tall_details"] and rng.random() < 0.6:
        # The record's id again at the foot of its tall detail section, so that a page break through the section shows.
        options["foot"] = True
    if not spec["groups"] and rng.random() < 0.5:
        add_hierarchy(rng, spec)
    return spec


def add_hierarchy(rng, spec):
    """A group of each customer, arranged as the tree of customers by their parents, each level of the tree indented;
    the group's sums, counts, maximums and minimums of amounts may take in the groups below it."""
    spec["groups"] = [{"field": "Customers.CustId", "condition": EACH, "direction": rng.choice([0, 0, 1]),
                       "hierarchy": {"parent": "Customers.Parent", "indent": rng.choice([0, 144, 288]),
                                     "across": rng.random() < 0.6}}]
    if rng.random() < 0.3:
        # A tree in each group of an outer group: a parent in another group is no parent there.
        spec["groups"].insert(0, {"field": rng.choice(["Customers.Region", "Sales.Cat"]), "condition": EACH,
                                  "direction": rng.choice([0, 1])})
    # A sum of amounts to take over the tree, where the footer has room for it.
    if spec["groups"][-1]["hierarchy"]["across"] and len(spec["summaries"]) < MOST_SUMMARIES and \
            all(s["op"] not in ACROSS_HIERARCHY or s["field"] != "Sales.Amount" for s in spec["summaries"]):
        spec["summaries"].append({"op": 0, "field": "Sales.Amount"})


# Summaries that a group of a tree may take over the groups below it.
ACROSS_HIERARCHY = (0, 4, 5, 6)


def across_hierarchy(spec, summary):
    """Whether a group footer's summary takes in the groups below its group in the tree."""
    hierarchy = spec["groups"][-1].get("hierarchy") if spec["groups"] else None
    return bool(hierarchy and hierarchy["across"] and summary["op"] in ACROSS_HIERARCHY and
                summary["field"] == "Sales.Amount")


def has_foot(spec):
    """Whether the detail section shows the id at its foot: only a tall section without a subreport has a foot."""
    return bool(spec["options"].get("foot") and spec["options"].get("tall_details") and "subreport" not in spec)


# Summaries that a percentage may be taken of: the sum and the count of amounts.
PERCENTAGE_OF = (0, 6)
PERCENTAGE = 19


def add_percentage(rng, spec):
    """Each group footer shows a sum or a count of amounts as a percentage of the same total of the whole report or of
    the group around it; a ranked group may be ranked by that percentage."""
    if not spec["groups"] or rng.random() >= 0.3:
        return
    percent = {"op": rng.choice([0, 0, 6]), "of": rng.choice(["report", "outer"])}
    summaries = spec["summaries"]
    # The footer's width: one column fewer for the percentage.
    if all(s["op"] != percent["op"] or s["field"] != "Sales.Amount" for s in summaries):
        del summaries[MOST_SUMMARIES - 2:]
        summaries.append({"op": percent["op"], "field": "Sales.Amount"})
    else:
        del summaries[MOST_SUMMARIES - 1:]
        if all(s["op"] != percent["op"] or s["field"] != "Sales.Amount" for s in summaries):
            summaries[-1] = {"op": percent["op"], "field": "Sales.Amount"}
    # Half of them made from the report's list of summaries, as an ordinary total that then becomes a percentage;
    # drawn apart, so that the case's other draws stay as they were.
    percent["listed"] = random.Random(repr(spec)).random() < 0.5
    spec["percent"] = percent
    for g in spec["groups"]:
        if "rank" in g and g["rank"]["by"] == percent["op"] and rng.random() < 0.6:
            g["rank"]["percent"] = True


def add_suppressions(rng, spec):
    """A detail value that is often zero and hidden when it is, and a detail value hidden where it repeats the record
    before it."""
    if len(spec["details"]) < MOST_DETAILS and rng.random() < 0.25:
        m = rng.randint(2, 4)
        spec["formulas"].append({"name": "Rest", "text": "{Sales.Id} Mod %d" % m, "kind": "number", "m": m})
        spec["details"].insert(rng.randrange(len(spec["details"]) + 1),
                               {"formula": "Rest", "zero": rng.random() < 0.8})
    # Records that a group's rank or selection leaves out would stand between two records that print one after
    # the other; their order is the engine's.
    if rng.random() < 0.25 and "group_selection" not in spec and all("rank" not in g for g in spec["groups"]):
        candidates = [d for d in spec["details"] if d.get("field") not in (None, "Sales.Id")]
        if candidates:
            rng.choice(candidates)["duplicates"] = True


def selection_test(spec):
    for text, test, bounds in SELECTIONS:
        if text == spec["selection"]["template"]:
            return test(spec["selection"]["argument"])
    raise KeyError(spec["selection"]["template"])


def used_fields(spec):
    """The database fields that the report uses, in the order of the rows that GetNextRows gives."""
    fields = set()
    for d in spec["details"]:
        if "field" in d:
            fields.add(d["field"])
    for g in spec["groups"]:
        fields.add(g["field"])
        if "hierarchy" in g:
            fields.add(g["hierarchy"]["parent"])
    for s in spec["sorts"] + spec["summaries"]:
        fields.add(s["field"])
        if "second" in s:
            fields.add(s["second"])
    for f in spec["formulas"]:
        for t, c, _ in COLUMNS:
            if "{%s.%s}" % (t, c) in f["text"]:
                fields.add(f"{t}.{c}")
    if "running" in spec:
        fields.add("Sales.Amount")
    if "subreport" in spec:
        fields.add(spec["subreport"]["link"])
    if "selection" in spec:
        for t, c, _ in COLUMNS:
            if "{%s.%s}" % (t, c) in spec["selection"]["text"]:
                fields.add(f"{t}.{c}")
    return fields


# The summaries that a server computes for its groups: sums, maximums, minimums and counts.
SERVER_SUMMARIES = (0, 4, 5, 6)


def add_server(rng, spec, schema):
    """The report reads the case's schema on the PostgreSQL server, and asks it to group at random; half of the
    reports that ask hide their details, so that the server can group the outer levels, and most of those keep only
    what the server can compute: its summaries of fields that are not flags, groups in ascending or descending
    order, and no running total or percentage."""
    spec["server"] = {"schema": schema, "grouping": rng.random() < 0.5}
    if not (spec["server"]["grouping"] and spec.get("groups") and rng.random() < 0.5):
        return
    spec["options"]["hide_details"] = True
    if rng.random() >= 0.7:
        return
    spec["summaries"] = [s for s in spec["summaries"] if s["op"] in SERVER_SUMMARIES and "second" not in s and
                         "n" not in s] or [{"op": 0, "field": "Sales.Amount"}]
    for key in ("running", "percent"):
        spec.pop(key, None)
    spec["details"] = [d for d in spec["details"] if "running" not in d]
    for g in spec["groups"]:
        g.get("rank", {}).pop("percent", None)
        if g["direction"] == 3:
            g["direction"] = 0
            g.pop("specified", None)
        if "rank" in g and all(s["op"] != g["rank"]["by"] or s["field"] != "Sales.Amount" for s in spec["summaries"]):
            spec["summaries"].insert(0, {"op": g["rank"]["by"], "field": "Sales.Amount"})
