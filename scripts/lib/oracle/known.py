"""Faults that are known and being mended, by their number in the list of known faults. A disagreement that one of
them explains is marked with its number and does not fail a round; every other one does. Remove a row when its mend
lands: the cases that it explained then fail again until the mend is right."""

import olap

# (number, what it is, whether it explains a difference of a case among all of the case's differences)
KNOWN = [
    (1, "an OLAP grid whose axis holds a dimension with a member selection before one without (the measures among "
        "them) is saved in a form that cannot be read back: the index of the group without one lies past the list "
        "(\"Invalid TLV record.\")",
     lambda case, d, others: "olap" in case["spec"] and olap.selection_before_none(case["spec"]["olap"]) and
     any("Invalid TLV record" in o.message for o in others)),
    (2, "a report whose OLAP grid has a member selection across, saved with its data, cannot be opened again (the "
        "grid's image refuses a selection on a column group)",
     lambda case, d, others: "olap" in case["spec"] and olap.selection_across(case["spec"]["olap"]) and
     d.output in ("reopen", "rerun") and any(o.output == "reopen" and "80004005" in o.message for o in others)),
]

# Faults that change what a report shows in a way that the judge can compute: the judge computes the report again
# with the fault, and a difference that is gone then is the fault's. (number, what it is, the judge's flag)
VARIANTS = []


def explain(case, difference, others):
    for number, _, test in KNOWN:
        if test(case, difference, others):
            return number
    return None
