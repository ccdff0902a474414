"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

import olap

# (number, what it is, whether it explains a difference of a case among all of the case's differences)
KNOWN = [
    (6, "an OLAP grid whose axis holds a dimension with a member selection before one without (the measures count as "
        "one without) shows, read from its saved file, the dimensions of that axis in another order",
     lambda case, d, others: "olap" in case["spec"] and olap.selection_before_none(case["spec"]["olap"]) and
     d.kind in ("heading", "cell", "count")),
]

# Faults that change what a report shows in a way that the judge can compute: the judge computes the report again
# with the fault, and a difference that is gone then is the fault's. (number, what it is, the judge's flag)
VARIANTS = []


def explain(case, difference, others):
    for number, _, test in KNOWN:
        if test(case, difference, others):
            return number
    return None
