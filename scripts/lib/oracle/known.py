"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

# (number, what it is, whether it explains a difference of a case among all of the case's differences)
KNOWN = [
    (1, "a report whose OLAP grid keeps a member selection of a dimension, beside another dimension on its axis or "
        "another selection, cannot be opened once saved (\"Invalid TLV record.\")",
     lambda case, d, others: "olap" in case["spec"] and case["spec"]["olap"]["grid"]["members"] and
     all(o.kind == "step" for o in others) and any("Invalid TLV record" in o.message for o in others)),
    (2, "a report whose OLAP grid keeps a member selection, saved with its data, cannot be opened again",
     lambda case, d, others: "olap" in case["spec"] and case["spec"]["olap"]["grid"]["members"] and
     d.output in ("reopen", "rerun") and any(o.output == "reopen" and "80004005" in o.message for o in others)),
    (3, "an OLAP grid over a cube of no facts cannot be made: its cells are refused",
     lambda case, d, others: "olap" in case["spec"] and not case["data"]["sales"] and d.kind == "step" and
     "olapgrid_place answered 1" in d.message),
]

# Faults that change what a report shows in a way that the judge can compute: the judge computes the report again
# with the fault, and a difference that is gone then is the fault's. (number, what it is, the judge's flag)
VARIANTS = []


def explain(case, difference, others):
    for number, _, test in KNOWN:
        if test(case, difference, others):
            return number
    return None
