"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

import olap

# (number, what it is, whether it explains a difference of a case among all of the case's differences)
KNOWN = [
    (3, "an OLAP grid over a cube of no facts cannot be made: it has no groups, and so no cells",
     lambda case, d, others: "olap" in case["spec"] and not case["data"]["sales"] and d.kind == "step" and
     "olapgrid_place answered 1" in d.message),
    (4, "a member of an outer dimension of an OLAP grid's axis whose caption is empty (a quantity of none) starts a "
        "new span at every position: the heading compares the last label seen, and takes an empty one for none",
     lambda case, d, others: "olap" in case["spec"] and d.kind in ("heading", "cell", "count") and
     olap.empty_outer_caption(case["spec"]["olap"], case["data"])),
    (5, "the first run's PDF of an OLAP grid of two or more dimensions down leaves out the figures of its last rows, "
        "from one of them on, which its separated values, its text and the PDF of the report reopened with its data "
        "show",
     lambda case, d, others: "olap" in case["spec"] and len(case["spec"]["olap"]["grid"]["rows"]) > 1 and
     d.output == "pdf" and d.marker == "blank"),
]

# Faults that change what a report shows in a way that the judge can compute: the judge computes the report again
# with the fault, and a difference that is gone then is the fault's. (number, what it is, the judge's flag)
VARIANTS = []


def explain(case, difference, others):
    for number, _, test in KNOWN:
        if test(case, difference, others):
            return number
    return None
