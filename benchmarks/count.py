"""Counts the instructions that a record of the benchmark costs, with callgrind over the whole script host under Wine.

usage: count.py ROOT [--rows SMALL,LARGE] [--runs N] [--functions TOP] [--module NAME] [--callers NAME] [--postgres]
                WORK...
(scripts/count sets up Wine first, and for --postgres the server)

Each WORK of benchmarks/sales_report.vbs ("read", "csv", "crosstab", ...) runs over the benchmark's tables of SMALL and
LARGE rows (20,000 and 40,000 unless given), and its instructions a record are the difference of the two runs' counts
divided by the difference of their rows: what every run costs once (starting Wine and the script host, building the
report) falls out. SQLite alone ("sqlite") is counted the same way. Instruction counts do not depend on the machine's
load, which the seconds of scripts/bench do; the runs of one build still differ by some tens of instructions a record.

With --postgres, the works read the same sales from the table "sales" of the PostgreSQL server that the environment
names, loaded again before each run with that run's rows, and the driver alone ("odbc", the floor of block cursors)
stands where SQLite alone stood. PostgreSQL's own processes are not counted: only the script host's is.

With --functions, the instructions a record of each module (the large run less the small one) and the largest self
costs of the server's functions (of the module that --module names, say ztqueryengine.dll) follow each work, named by
the module's own symbol table at the address where Wine's loader mapped it; with --callers, the functions of that
module that call the one whose name begins so, with what their calls cost.
"""
import argparse
import bisect
import os
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "scripts" / "lib"))
from bench import Bench, Postgres, windows_path  # noqa: E402
from run_tests import hold_desktop  # noqa: E402

SERVER = "ztdesrt.dll"
# The module whose functions --functions names: the server unless --module names another.
counted_module = SERVER
# What the driver alone fetches: the columns of the benchmark's report, as scripts/bench gives them to it.
POSTGRES_QUERY = "SELECT id, region, customer, sold, qty, price FROM sales"
ATTEMPTS = 3
# The least that a module's instructions a record must be for the count by module to name it.
MODULE_SHOWN = 20


def callgrind(command, folder, functions):
    """Runs the command under callgrind: the whole count of its largest process and, if asked, the instructions
    of each code address of the server, by the start of the block that callgrind names."""
    # Once a Windows process's last thread has ended, the Wine server kills what is left of its Unix process at
    # once, which under callgrind can be before callgrind has written its counts: they are written as parts each
    # time the process asks to end, and a process's parts added up.
    options = ["valgrind", "--tool=callgrind", "--trace-children=yes", "--collect-jumps=no",
               "--dump-before=NtTerminateProcess", f"--callgrind-out-file={folder}/cg.%p"]
    environment = dict(os.environ)
    if functions:
        # Wine names each module that it loads, with its address, on its debug channel.
        environment["WINEDEBUG"] = "-all,+module"
    # Once without callgrind, so that Wine's services are up and are not counted, nor ended midway. The desktop is
    # already up and stays so (main holds it): started under callgrind, it can fail on valgrind's own assertions.
    subprocess.run(command, capture_output=True)
    # Valgrind under Wine now and then fails in one of Wine's own processes: such a run is made again.
    for attempt in range(ATTEMPTS):
        for path in Path(folder).glob("cg.*"):
            path.unlink()
        result = subprocess.run(options + command, capture_output=True, text=True, env=environment)
        # Both the script and SQLite's floor print their "seconds=" last.
        finished = "FAILED" not in result.stdout and "seconds=" in result.stdout
        if result.returncode == 0 and "FAILED" not in result.stdout:
            break
        if result.returncode == -9 and finished and any(Path(folder).glob("cg.*.*")):
            print("  the process was killed by the Wine server after it had ended; its counts are the parts written "
                  "before", flush=True)
            break
        reason = (result.stdout.strip() + " " + result.stderr.strip()[-500:]).strip()
        print(f"  run {attempt + 1} failed under callgrind, with exit code {result.returncode}: {reason}", flush=True)
    else:
        sys.exit(f"{' '.join(command)} failed under callgrind: {result.stdout.strip()} {result.stderr[-2000:]}")
    processes = {}
    for path in Path(folder).glob("cg.*"):
        total = 0
        for line in path.read_text(errors="replace").splitlines():
            if line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
        # cg.PID, or cg.PID.PART for a part
        processes.setdefault(path.name.split(".")[1], []).append((total, path))
    parts = max(processes.values(), key=lambda parts: sum(total for total, _ in parts))
    total = sum(count for count, _ in parts)
    costs = {}
    modules = {}
    calls = {}
    if functions:
        for _, path in parts:
            counted = server_costs(path, result.stderr)
            for address, cost in counted["costs"].items():
                costs[address] = costs.get(address, 0) + cost
            for pair, cost in counted["calls"].items():
                calls[pair] = calls.get(pair, 0) + cost
            for name, cost in counted["modules"].items():
                modules[name] = modules.get(name, 0) + cost
        costs = {"base": (server_range(result.stderr) or (0, 0))[0], "costs": costs, "modules": modules,
                 "calls": calls}
    for path in Path(folder).glob("cg.*"):
        path.unlink()
    return total, costs


def mappings(log):
    """The Windows modules that Wine's loader mapped, from its +module channel: (first address, end, name)."""
    found = []
    for line in log.splitlines():
        if "mapping PE file" in line:
            match = re.search(r"L?\"([^\"]+)\".*at (0x[0-9a-f]+)-(0x[0-9a-f]+)", line, re.IGNORECASE)
            if match:
                name = re.split(r"[\\/]", match.group(1))[-1].lower()
                found.append((int(match.group(2), 16), int(match.group(3), 16), name))
    return sorted(found)


def server_range(log):
    """The addresses where Wine's loader mapped the server."""
    for start, end, name in mappings(log):
        if name == counted_module:
            return start, end
    return None


def server_costs(path, log):
    """Self costs by code address within the server's mapping, and by module. Valgrind reads no symbols of a Windows
    module, so it names each piece of their code by its first address: those within the server's mapping are kept,
    and the others are gathered by the Windows module that holds them or else by the object that valgrind names."""
    # A floor program maps no server: its instructions are gathered by module alone.
    mapped = server_range(log) or (0, 0)
    modules = mappings(log)
    starts = [start for start, _, _ in modules]
    names = {}
    costs = {}
    by_module = {}
    address = None
    module = None
    after_call = False
    # Calls within the server, by caller and callee, with their inclusive costs.
    calls = {}
    callee = None
    for line in path.read_text(errors="replace").splitlines():
        if line.startswith("fn="):
            match = re.match(r"0x([0-9a-fA-F]+)", resolve(names, "fn", line[3:]))
            address = int(match.group(1), 16) if match else None
            module = names.get(("ob", "current"), "?")
            if address is not None:
                at = bisect.bisect_right(starts, address) - 1
                if at >= 0 and address < modules[at][1]:
                    module = modules[at][2]
                if not mapped[0] <= address < mapped[1]:
                    address = None
        elif line.startswith("calls="):
            # The cost line after it is the call's inclusive cost, not the caller's own.
            after_call = True
        elif line.startswith(("ob=", "cob=", "cfn=", "cfi=", "cfl=", "fl=", "fi=", "fe=")):
            kind, text = line.split("=", 1)
            resolved = resolve(names, kind, text)
            if kind == "cfn":
                match = re.match(r"0x([0-9a-fA-F]+)", resolved)
                callee = int(match.group(1), 16) if match else None
            if kind == "ob":
                names[("ob", "current")] = Path(resolved).name
        elif line and (line[0].isdigit() or line[0] in "+-*"):
            if after_call:
                after_call = False
                parts = line.split()
                if address is not None and callee is not None and mapped[0] <= callee < mapped[1] and len(parts) >= 2:
                    calls[address, callee] = calls.get((address, callee), 0) + int(parts[1])
                continue
            parts = line.split()
            if len(parts) >= 2:
                if address is not None:
                    costs[address] = costs.get(address, 0) + int(parts[1])
                by_module[module] = by_module.get(module, 0) + int(parts[1])
    return {"base": mapped[0], "costs": costs, "modules": by_module, "calls": calls}


def resolve(names, kind, text):
    """Callgrind's compressed names: "(id) name" defines, "(id)" refers."""
    match = re.match(r"\((\d+)\)\s*(.*)", text)
    if not match:
        return text
    # Objects, functions and files are each numbered apart; a call's target shares its kind's numbers.
    space = {"ob": "ob", "cob": "ob", "fn": "fn", "cfn": "fn"}.get(kind, "fl")
    key = (space, match.group(1))
    if match.group(2):
        names[key] = match.group(2)
    return names.get(key, text)


def symbols(server):
    """The server's function symbols, by their addresses relative to its image base, and the base."""
    output = subprocess.run(["llvm-nm-19", "--defined-only", "--numeric-sort", "-C", server], capture_output=True,
                            text=True, check=True).stdout
    table = []
    for line in output.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in "tT":
            table.append((int(parts[0], 16), parts[2]))
    header = subprocess.run(["llvm-readobj-19", "--file-headers", server], capture_output=True, text=True,
                            check=True).stdout
    base = int(re.search(r"ImageBase:\s*(0x[0-9A-Fa-f]+)", header).group(1), 16)
    return table, base


def by_function(costs, table, image_base):
    """The costs of the code addresses gathered by the function that holds each."""
    addresses = [address for address, _ in table]
    gathered = {}
    for address, cost in costs["costs"].items():
        preferred = address - costs["base"] + image_base
        at = bisect.bisect_right(addresses, preferred) - 1
        name = table[at][1] if at >= 0 else hex(address)
        gathered[name] = gathered.get(name, 0) + cost
    return gathered


def callers_of(costs, table, image_base, wanted):
    """The inclusive costs of the calls into the functions whose names begin with `wanted`, by the calling function."""
    addresses = [address for address, _ in table]

    def name_at(address):
        at = bisect.bisect_right(addresses, address - costs["base"] + image_base) - 1
        return table[at][1] if at >= 0 else hex(address)

    gathered = {}
    for (caller, callee), cost in costs["calls"].items():
        if name_at(callee).startswith(wanted):
            name = name_at(caller)
            gathered[name] = gathered.get(name, 0) + cost
    return gathered


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("work", nargs="+")
    parser.add_argument("--rows", default="20000,40000")
    parser.add_argument("--runs", type=int, default=1)
    parser.add_argument("--functions", type=int, default=0)
    parser.add_argument("--postgres", action="store_true")
    parser.add_argument("--module", default=SERVER)
    parser.add_argument("--callers", default="")
    arguments = parser.parse_args()
    global counted_module
    counted_module = arguments.module.lower()
    small, large = (int(rows) for rows in arguments.rows.split(","))
    bench = Bench(arguments.root, large)
    holder = hold_desktop(bench.bin.parent)
    if not holder:
        sys.exit("Nothing was counted: the desktop could not be started.")
    try:
        count(arguments, bench, small, large)
    finally:
        holder.stdin.close()
        holder.wait()


def count(arguments, bench, small, large):
    table, image_base = symbols(bench.bin / counted_module) if arguments.functions else ([], 0)
    script = windows_path(bench.root / "benchmarks/sales_report.vbs")
    loader, system = os.environ["ZENTYR_WINE"], os.environ["ZENTYR_WINE_SYSTEM"]
    server = Postgres(bench) if arguments.postgres else None
    for work in arguments.work:
        figures = []
        for run in range(arguments.runs):
            counted = {}
            for rows in (small, large):
                database = windows_path(bench.database(rows))
                if server:
                    server.load(rows)
                    database = "postgres"
                if work == "sqlite":
                    command = [loader, windows_path(bench.bin / "sqlite_floor.exe"), database]
                elif work == "odbc":
                    command = [loader, windows_path(bench.bin / "odbc_floor.exe"), POSTGRES_QUERY]
                else:
                    output = windows_path(bench.work / f"count-{work}-{rows}.out")
                    command = [loader, system + "\\cscript.exe", "//nologo", script, database, work, output]
                with tempfile.TemporaryDirectory() as folder:
                    counted[rows] = callgrind(command, folder, arguments.functions)
            per_record = (counted[large][0] - counted[small][0]) / (large - small)
            figures.append(per_record)
            print(f"{work}: {counted[small][0]:,} and {counted[large][0]:,} instructions, "
                  f"{per_record:,.0f} a record", flush=True)
            if arguments.functions:
                before = by_function(counted[small][1], table, image_base)
                after = by_function(counted[large][1], table, image_base)
                rows_shown = sorted(((after.get(name, 0) - before.get(name, 0)) / (large - small), name)
                                    for name in set(before) | set(after))
                print(f"  {counted_module}'s own: {sum(cost for cost, _ in rows_shown):,.0f} a record")
                modules = counted[large][1]["modules"], counted[small][1]["modules"]
                by_module = sorted(((modules[0].get(name, 0) - modules[1].get(name, 0)) / (large - small), name)
                                   for name in set(modules[0]) | set(modules[1]))
                print("  by module: " + ", ".join(f"{name} {cost:,.0f}" for cost, name in reversed(by_module)
                                                   if abs(cost) >= MODULE_SHOWN))
                for cost, name in reversed(rows_shown[-arguments.functions:]):
                    print(f"  {cost:9,.0f}  {name[:150]}")
                if arguments.callers:
                    before = callers_of(counted[small][1], table, image_base, arguments.callers)
                    after = callers_of(counted[large][1], table, image_base, arguments.callers)
                    callers = sorted(((after.get(name, 0) - before.get(name, 0)) / (large - small), name)
                                     for name in set(before) | set(after))
                    print(f"  the callers of {arguments.callers}, with what their calls cost:")
                    for cost, name in reversed(callers[-arguments.functions:]):
                        print(f"  {cost:9,.0f}  {name[:150]}")
        if arguments.runs > 1:
            print(f"{work}: median {statistics.median(figures):,.0f} a record", flush=True)


if __name__ == "__main__":
    main()
