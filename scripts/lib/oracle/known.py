"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

# (number, what it is, whether it explains a difference of a case among all of the case's differences)
TEXT_OUTPUTS = ("text", "tabbed", "paged", "reopened-text", "rerun-text")
KNOWN = [
    # Where the server grouped, the hidden details that the text exports print are its groups' rows.
    (1, "the text, tab-separated and paginated text exports print the details that are hidden for drill-down",
     lambda case, difference, others: case["spec"].get("options", {}).get("hide_details") and
     difference.output in TEXT_OUTPUTS and (difference.kind == "count" or " found @D " in difference.message)),
]

# Faults that change what a report shows in a way that the judge can compute: the judge computes the report again
# with the fault, and a difference that is gone then is the fault's. (number, what it is, the judge's flag)
TEXT_SHOWS_HIDDEN_DETAILS = "text-shows-hidden-details"
VARIANTS = [
    (1, "the text, tab-separated and paginated text exports print the details that are hidden for drill-down, which "
        "the PDF leaves out", TEXT_SHOWS_HIDDEN_DETAILS),
]


def explain(case, difference, others):
    for number, _, test in KNOWN:
        if test(case, difference, others):
            return number
    return None

