"""The oracle: random data and random reports built through automation, each run, exported, saved with its data and
opened again, and every figure that they show set beside what SQL computes on the same data.

usage: scripts/oracle [COUNT] [SEED] [-j JOBS] [--crosstabs] [--cubes] [--postgres]
                                                    a round of COUNT reports from SEED (a new seed when none); a
                                                    fifth of them are cross-tabs, or all with --crosstabs, and some
                                                    OLAP grids over cubes, or all with --cubes; with --postgres
                                                    read from the private PostgreSQL server (the cubes read SQLite)
       scripts/oracle --case FOLDER [--reduce]      one kept case again, or made as small as its new difference allows
A case that disagrees is kept in out/oracle/cases/SEED-NUMBER: its data, its description, the script that shows it
alone (run it with scripts/run) and what differed.
"""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import time
from pathlib import Path

import compare
import crosstab
import data
import design
import judge
import known
import olap
import postgres
import script

ROOT = Path(__file__).resolve().parents[3]
OUT = ROOT / "out" / "oracle"
BATCH = 8
CASE_LIMIT = 120
# Wine now and then ends a process before its program begins; a host that wrote nothing at all is started again.
HOST_STARTS = 3


def make_case(seed, number, crosstabs=False, server=False, cubes=False):
    rng = random.Random(f"{seed}:{number}")
    case_data = data.make(rng)
    crosstab_wanted = crosstab.wanted(random.Random(f"{seed}:{number}:cross-tab"))
    if crosstabs or (crosstab_wanted and not cubes):
        spec = crosstab.make(rng)
    elif cubes or olap.wanted(random.Random(f"{seed}:{number}:cube")):
        spec = olap.make(rng)
    else:
        spec = design.make(rng, case_data)
    case = {"seed": seed, "number": number, "data": case_data, "spec": spec}
    if server and "olap" not in spec:
        # A cube reads its own SQLite file. Drawn apart, so that a seed gives the same reports on either database.
        design.add_server(random.Random(f"{seed}:{number}:server"), spec, postgres.schema_of(case))
    return case


def prepare(case, folder):
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    data.write(case["data"], folder / "data.db")
    if "olap" in case["spec"]:
        olap.write_files(case["spec"]["olap"], case["data"], folder)
    if "server" in case["spec"]:
        postgres.load(case)
    (folder / "case.json").write_text(json.dumps(case, ensure_ascii=False, indent=1), encoding="utf-8")
    expected = judge.compute(case["spec"], case["data"])
    return expected


def run_script(path, limit):
    """Runs a script in the script host of the server's word size, with the loader that scripts/lib/wine.sh chose."""
    host = os.environ["ZENTYR_WINE_SYSTEM"] + "\\cscript.exe"
    command = ["timeout", "-k", "5", str(limit), os.environ["ZENTYR_WINE"], host, "//nologo", script.vb_path(path)]
    return subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True)


def run_batch(items, work):
    """Runs a batch of (case, folder, expected) in one script host; a case that the host did not finish is run
    again alone, and the cases after it in a new host."""
    remaining = list(items)
    while remaining:
        cases = [(f"C{c['number']}", folder, c["spec"], len(e.rows) + 2) for c, folder, e in remaining]
        path = work / f"batch-{remaining[0][0]['seed']}-{remaining[0][0]['number']}.vbs"
        path.write_text(script.batch(cases), encoding="utf-8")
        first_log = remaining[0][1] / "log.txt"
        for _ in range(HOST_STARTS):
            run_script(path, CASE_LIMIT * len(cases))
            if first_log.exists():
                break
        finished = 0
        for c, folder, e in remaining:
            log = (folder / "log.txt")
            if log.exists() and "end" in compare.outputs.read_log(folder):
                finished += 1
            else:
                break
        # The first unfinished case stays as it is: its log shows how far it went.
        remaining = remaining[finished + 1:]


def judge_case(case, folder, expected):
    statements = script.build(f"C{case['number']}", case["spec"], [])
    differences = compare.compare(folder, expected, judge, statements)
    by_variant = {}
    if differences and known.VARIANTS:
        trials = [(str(number), {flag}) for number, _, flag in known.VARIANTS]
        if len(known.VARIANTS) > 1:
            trials.append(("/".join(str(number) for number, _, _ in known.VARIANTS),
                           {f for _, _, f in known.VARIANTS}))
        for number, flags in trials:
            again = compare.compare(folder, judge.compute(case["spec"], case["data"], flags), judge, statements)
            for output in {d.output for d in differences}:
                rest = [d for d in again if d.output == output]
                if all(known.explain(case, d, again) for d in rest):
                    by_variant.setdefault(output, number)
    marked = []
    for difference in differences:
        number = known.explain(case, difference, differences) or by_variant.get(difference.output)
        marked.append((number, difference))
    return marked


def keep(case, folder, marked, cases):
    target = cases / f"{case['seed']}-{case['number']}"
    if target.exists():
        shutil.rmtree(target)
    shutil.copytree(folder, target)
    name = f"C{case['number']}"
    single = script.batch([(name, target, case["spec"], len(judge.compute(case["spec"], case["data"]).rows) + 2)])
    (target / "case.vbs").write_text(single, encoding="utf-8")
    lines = [f"known fault {n}: {d}" if n else f"NEW: {d}" for n, d in marked]
    (target / "differences.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    return target


def new_differences(case, work):
    """The kinds of the differences that no known fault explains, of a case run alone: output, kind and marker."""
    folder = work / f"reduce-{case['number']}"
    expected = prepare(case, folder)
    run_batch([(case, folder, expected)], work)
    marked = judge_case(case, folder, expected)
    shutil.rmtree(folder, ignore_errors=True)
    return {(d.output, d.kind, d.marker) for n, d in marked if n is None}


def smaller(case):
    """Cases with one thing less than this one: half the rows, a group, a summary, a detail value, an option."""
    spec = case["spec"]
    sales = case["data"]["sales"]
    def variant(change):
        other = json.loads(json.dumps(case))
        change(other["spec"], other["data"])
        return other
    if len(sales) > 1:
        yield variant(lambda s, d: d.update(sales=d["sales"][:len(sales) // 2]))
        yield variant(lambda s, d: d.update(sales=d["sales"][len(sales) // 2:]))
    if "crosstab" in spec:
        # A group or a summary less, while each side keeps one group and the cells one summary.
        for key in ("rows", "columns", "summaries"):
            for i in range(len(spec["crosstab"][key])):
                if len(spec["crosstab"][key]) > 1:
                    yield variant(lambda s, d, key=key, i=i: s["crosstab"][key].pop(i))
        # A switch of the style, or a group's suppressed subtotal, less.
        for name in spec["crosstab"].get("style", {}):
            yield variant(lambda s, d, name=name: s["crosstab"]["style"].pop(name))
        for key in ("rows", "columns"):
            for i, group in enumerate(spec["crosstab"][key]):
                if group.get("suppress_subtotal"):
                    yield variant(lambda s, d, key=key, i=i: s["crosstab"][key][i].pop("suppress_subtotal"))
        return
    if "olap" in spec:
        return
    for key in ("subreport", "selection", "group_selection", "running"):
        if key in spec:
            yield variant(lambda s, d, key=key: (s.pop(key), key != "running" or s.update(
                details=[x for x in s["details"] if "running" not in x])))
    if "percent" in spec:
        def without_percentage(s, d):
            s.pop("percent")
            for g in s["groups"]:
                g.get("rank", {}).pop("percent", None)
        yield variant(without_percentage)
    for i, item in enumerate(spec["details"]):
        for key in ("zero", "duplicates"):
            if item.get(key):
                yield variant(lambda s, d, i=i, key=key: s["details"][i].pop(key))
    for i in range(len(spec["groups"])):
        if "rank" in spec["groups"][i]:
            yield variant(lambda s, d, i=i: s["groups"][i].pop("rank"))
        yield variant(lambda s, d, i=i: without_group(s, i))
    # A summary that ranks a group or that a percentage divides stays while they do.
    needed = [(g["rank"]["by"], "Sales.Amount") for g in spec["groups"] if "rank" in g]
    if "percent" in spec:
        needed.append((spec["percent"]["op"], "Sales.Amount"))
    for i, summary in enumerate(spec["summaries"]):
        if len(spec["summaries"]) > 1 and (summary["op"], summary["field"]) not in needed:
            yield variant(lambda s, d, i=i: s["summaries"].pop(i))
    for i, item in enumerate(spec["details"]):
        if item.get("field") != "Sales.Id" and "running" not in item:
            yield variant(lambda s, d, i=i: without_detail(s, i))
    for i in range(len(spec["sorts"]) - 1):
        yield variant(lambda s, d, i=i: s["sorts"].pop(i))
    # An option is a switch, a number or a table of its own switches: a table goes as a whole, or one switch of it.
    for key, value in spec["options"].items():
        if isinstance(value, dict):
            yield variant(lambda s, d, key=key: s["options"].pop(key))
            for name, switch in value.items():
                if switch is True:
                    yield variant(lambda s, d, key=key, name=name: s["options"][key].update({name: False}))
        elif value:
            yield variant(lambda s, d, key=key: s["options"].update({key: 0}))


def without_detail(spec, i):
    """The case without its detail value i: a formula goes with the value that shows it, since the report's rows
    hold every formula that it shows."""
    item = spec["details"].pop(i)
    if "formula" in item and all(d.get("formula") != item["formula"] for d in spec["details"]):
        spec["formulas"] = [f for f in spec["formulas"] if f["name"] != item["formula"]]


def without_group(spec, i):
    """The case without its group i: a selection of the outermost groups goes with the outermost one, and a running
    total that started again at this group's change no longer does."""
    spec["groups"].pop(i)
    if i == 0:
        spec.pop("group_selection", None)
    running = spec.get("running")
    if running and running["reset"] > i:
        running["reset"] = running["reset"] - 1 if running["reset"] > i + 1 else 0


def reduce(case, work):
    """Takes away from a case what its new difference does not need, one thing at a time: a smaller case is taken
    when it shows the same kind of difference in the same output."""
    wanted = new_differences(case, work)
    changed = bool(wanted)
    while changed:
        changed = False
        for other in smaller(case):
            if all(g["field"] != "Sales.Cat" or g["direction"] != 3 or "specified" in g
                   for g in other["spec"].get("groups", [])) and new_differences(other, work) & wanted:
                case, changed = other, True
                print(f"    smaller: {describe(case['spec'])}; {len(case['data']['sales'])} rows", flush=True)
                break
    return case


def describe(spec):
    if "crosstab" in spec:
        return crosstab.describe(spec["crosstab"])
    if "olap" in spec:
        return olap.describe(spec["olap"])
    parts = []
    for g in spec["groups"]:
        text = f"group {g['field']} cond {g['condition']} dir {g['direction']}"
        if "rank" in g:
            text += f" rank {g['rank']}"
        if "hierarchy" in g:
            h = g["hierarchy"]
            text += f" tree by {h['parent']} indent {h['indent']}{' across' if h['across'] else ''}"
        parts.append(text)
    parts.append("details " + ",".join(d.get("field") or d.get("formula") or "running" for d in spec["details"]))
    if "selection" in spec:
        parts.append("selection " + spec["selection"]["text"])
    if "group_selection" in spec:
        parts.append(f"groups of at least {spec['group_selection']} records")
    if "running" in spec:
        parts.append(f"running total {spec['running']}")
    if "percent" in spec:
        parts.append(f"percentage {spec['percent']}")
    hidden = [f"{d.get('field') or d.get('formula')} {key}" for d in spec["details"] for key in ("zero", "duplicates")
              if d.get(key)]
    if hidden:
        parts.append("hidden " + ",".join(hidden))
    parts.append("summaries " + ",".join(str(s["op"]) for s in spec["summaries"]))
    options = [k for k, v in spec["options"].items() if v]
    parts.append("options " + ",".join(options))
    return "; ".join(parts)


def main():
    parser = argparse.ArgumentParser(description="Random reports judged by SQL.")
    parser.add_argument("count", nargs="?", type=int, default=20)
    parser.add_argument("seed", nargs="?", type=int)
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--case", type=Path)
    parser.add_argument("--first", type=int, default=0, help="the number of the first case")
    parser.add_argument("--reduce", action="store_true", help="with --case: make the case as small as it goes")
    parser.add_argument("--crosstabs", action="store_true", help="every report of the round a cross-tab")
    parser.add_argument("--cubes", action="store_true", help="every report of the round an OLAP grid over a cube")
    parser.add_argument("--postgres", action="store_true",
                        help="the data on the private PostgreSQL server, grouped there at random")
    arguments = parser.parse_args()

    work = OUT / "work"
    cases_folder = OUT / "cases"
    work.mkdir(parents=True, exist_ok=True)
    cases_folder.mkdir(parents=True, exist_ok=True)
    if arguments.case:
        case = json.loads((arguments.case / "case.json").read_text(encoding="utf-8"))
        if arguments.reduce:
            case = reduce(case, work)
            case["number"] = f"{case['number']}small"
        numbers = [case]
        seed = case["seed"]
    else:
        seed = arguments.seed if arguments.seed is not None else random.SystemRandom().randrange(10 ** 9)
        numbers = [make_case(seed, n, arguments.crosstabs, arguments.postgres, arguments.cubes)
                   for n in range(arguments.first, arguments.first + arguments.count)]
    road = " on PostgreSQL" if any("server" in case["spec"] for case in numbers) else ""
    print(f"oracle: seed {seed}, {len(numbers)} reports{road}", flush=True)
    started = time.time()
    items = []
    for case in numbers:
        folder = work / f"{seed}-{case['number']}"
        items.append((case, folder, prepare(case, folder)))
    batches = [items[i:i + BATCH] for i in range(0, len(items), BATCH)]
    with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
        list(pool.map(lambda b: run_batch(b, work), batches))
    # The round's XML documents are judged by their schema in one run.
    compare.outputs.validate_xml([folder / file for _, folder, _ in items for file in compare.XML_OUTPUTS.values()])
    new = explained = 0
    grouped = sum("grouped on the server" in compare.outputs.read_log(folder) for _, folder, _ in items)
    for case, folder, expected in items:
        marked = judge_case(case, folder, expected)
        if not marked:
            shutil.rmtree(folder, ignore_errors=True)
            continue
        target = keep(case, folder, marked, cases_folder)
        shutil.rmtree(folder, ignore_errors=True)
        faults = sorted({str(n) for n, _ in marked if n})
        fresh = [d for n, d in marked if not n]
        if fresh:
            new += 1
            print(f"case {case['number']}: {len(fresh)} new difference(s), kept in {target.relative_to(ROOT)}")
            print(f"    {describe(case['spec'])}")
            for difference in fresh[:4]:
                print(f"    {difference}")
        else:
            explained += 1
            print(f"case {case['number']}: explained by known fault(s) {', '.join(map(str, faults))}")
    print(f"oracle: seed {seed}, {len(items)} reports in {time.time() - started:.0f} s: "
          f"{len(items) - new - explained} agree, {explained} explained by known faults, {new} disagree; "
          f"{grouped} grouped by the server")
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
