"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

TEXT_OUTPUTS = ("text", "paged", "reopened-text", "rerun-text", "csv", "reopened-csv")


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
    # Found by this tester.
    (40, "the Others group of a first or last N is named after one of its groups", top_n_others_name),
    (41, "in the PDF a running total is blank after a kept-together group moves to a new page",
     running_total_after_kept_group),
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
