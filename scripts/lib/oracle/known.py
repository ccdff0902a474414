"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

import re

import design

TEXT_OUTPUTS = ("text", "paged", "reopened-text", "rerun-text", "csv", "reopened-csv")


def group_kind(case, marker):
    level = int(marker[2:])
    return design.KIND[case["spec"]["groups"][level - 1]["field"]]


def date_or_number_group_name(case, difference, others):
    """A wrong name; and where two groups in a row get the same wrong name, with headers repeated on each page, the
    second one's header at the top of a page reads as a repeat and is passed over."""
    kinds = ("date", "datetime", "integer", "boolean")
    if difference.kind == "order" and case["spec"]["options"].get("repeat_header"):
        expected = re.match(r"line \d+: expected @(GH\d)", difference.message)
        return bool(expected) and group_kind(case, expected.group(1)) in kinds
    return bool(difference.marker) and difference.marker.startswith("GH") and difference.kind == "cell" and \
        group_kind(case, difference.marker) in kinds


def suppressed_columns(case, output):
    """The columns of a detail line that the report hides: the amount by a formula, and the hidden text."""
    spec = case["spec"]
    details = spec["details"]
    columns = set()
    if spec["options"].get("suppress_field"):
        columns |= {i for i, d in enumerate(details) if d.get("field") == "Sales.Amount"}
    if spec["options"].get("suppress_text") and not output.endswith("csv"):
        columns.add(len(details))
    return columns


def suppressed_in_text(case, difference, others):
    """Text and separated values show what the report hides: a field or a text in a detail line, or whole detail
    lines."""
    if difference.output not in TEXT_OUTPUTS or difference.kind == "pages":
        return False
    options = case["spec"]["options"]
    if difference.kind in ("order", "count"):
        return bool(options.get("suppress_details") or options.get("suppress_footer"))
    return difference.marker == "D" and bool(difference.columns) and \
        difference.columns <= suppressed_columns(case, difference.output)


def paged_page_numbers(case, difference, others):
    return difference.output == "paged" and difference.kind == "pages"


def top_n_others_name(case, difference, others):
    """The group that gathers the groups beyond a first or last N is named after one of them, not Others; where its
    header is repeated on a new page, it is named after the group of that page's first record."""
    spec = case["spec"]
    gathers = any("rank" in g and not g["rank"]["discard"] and g["rank"]["order"] in (2, 3) for g in spec["groups"])
    repeated = gathers and spec["options"].get("repeat_header") and difference.kind == "order" and \
        ", found @GH" in difference.message
    return bool(repeated) or difference.marker is not None and difference.marker.startswith("GH") and \
        "expected Others" in difference.message


def running_total_after_kept_group(case, difference, others):
    """In the PDF, a running total is blank on the page to which a group kept together moves."""
    spec = case["spec"]
    return difference.output.endswith("pdf") and difference.marker == "D" and "running" in spec and \
        bool(spec["options"].get("keep_group")) and difference.columns == {len(spec["details"]) - 1}


def nothing_when_no_group_selected(case, difference, others):
    """Text and paginated text write no line at all, not even the report footer, when group selection leaves out
    every group."""
    return "group_selection" in case["spec"] and difference.output in TEXT_OUTPUTS and \
        difference.kind == "count" and difference.message.startswith("0 lines")


def footer_blank_when_no_group_selected(case, difference, others):
    """The PDF's report footer shows its summaries blank when group selection leaves out every group, where they hold
    every record when some group is left in."""
    return "group_selection" in case["spec"] and difference.output.endswith("pdf") and difference.marker == "RF" \
        and difference.message.startswith("line 1 ")


def later_rows_count_hidden_groups(case, difference, others):
    """GetNextRows from a later row counts the records of the groups that group selection leaves out, where the
    rows read in one go (which agree) leave them out."""
    return "group_selection" in case["spec"] and difference.output == "rows-in-parts" and \
        not any(o.output == "rows" for o in others)


# (number, what it is, whether it explains a difference of a case among all of the case's differences)
KNOWN = [
    # Boolean groups too: each of them is named True.
    (5, "group names of number, date, date-time and Boolean groups are wrong", date_or_number_group_name),
    (6, "separated values and text print what the report suppresses", suppressed_in_text),
    (7, "paginated text prints Page 1 on every page for Page N of M", paged_page_numbers),
    # Found by this tester, not yet in anyone's list.
    (40, "the Others group of a first or last N is named after one of its groups", top_n_others_name),
    (41, "in the PDF a running total is blank after a kept-together group moves to a new page",
     running_total_after_kept_group),
    (43, "text and paginated text write nothing when group selection leaves out every group",
     nothing_when_no_group_selected),
    (44, "the PDF's report footer shows its summaries blank when group selection leaves out every group",
     footer_blank_when_no_group_selected),
    (45, "GetNextRows from a later row counts the records that group selection leaves out",
     later_rows_count_hidden_groups),
]

# Faults that change what a report shows in a way that the judge can compute: the judge computes the report again
# with the fault, and a difference that is gone then is the fault's. (number, what it is, the judge's flag)
VARIANTS = [
    (42, "a record sort on a number puts null values among the values, as 0", "null-as-zero"),
]


def explain(case, difference, others):
    for number, _, test in KNOWN:
        if test(case, difference, others):
            return number
    return None
