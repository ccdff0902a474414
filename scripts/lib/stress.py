"""The rounds of scripts/stress: runs a checked build's bin/stress.exe in its three modes and sums up what it saw.

usage: stress.py BUILD_FOLDER [MINUTES | --seed SEED [MINUTES] | --case SEED NUMBER | --short]
"""
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from run_tests import wine, with_symbols, windows_path  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "out"
SEEDS = [ROOT / "tests" / "fixtures" / "reports" / name for name in ("with_data.rpt", "every_kind.rpt")]
# A program of the files round starts afresh after this many cases, or sooner when its guarded addresses run out.
BATCH = 2000
# The short round: a fixed seed, and few enough cases to take some seconds.
SHORT = {"seed": 20261228, "cases": 300, "saves": 8, "exports": 40}
# A round of its own seed: the killed saves, the thousand exports, and the damaged files for the rest of its minutes.
FULL = {"minutes": 10, "saves": 100, "exports": 1000}
# What the saves and the exports of such a round take, and the least time that it leaves the damaged files.
SAVES_AND_EXPORTS_SECONDS = 300
LEAST_FILES_SECONDS = 60
# How long a program may run before it is taken for hung: to start, and then for each piece of its work.
BATCH_LIMIT_SECONDS = 3600
ONE_CASE_LIMIT_SECONDS = 600
SAVES_LIMIT_SECONDS = {"start": 60, "each": 60}
EXPORTS_LIMIT_SECONDS = {"start": 120, "each": 10}
ONE_PROBE_LIMIT_SECONDS = 120
FAULT = 3
# What each probe does on purpose, and what the program must say as it stops it: a check that has stopped working
# would pass every case.
PROBES = {"crash": "Exception c0000005", "new": "A block of", "global": "A block of", "malloc": "A block of",
          "growth": "Grown past", "hang": "Out of time"}


# Now and then, a few times in some thousands, a process that Wine starts ends with code 1 before any of its program
# runs, and says nothing; such a program is started again, this many times at most.
PROGRAM_STARTS = 3
# The codes of timeout(1): the limit was reached, and the program was then killed for not ending.
TIMED_OUT, KILLED_AFTER_TIME = 124, 137


def run(program, *arguments, limit):
    """Gives the exit code and the output, which a file takes, since Wine's services would hold a pipe open. The seed
    reports made by the program take their pictures from the tree's fixtures."""
    environment = dict(os.environ, ZENTYR_SOURCE_FOLDER=windows_path(ROOT))
    for start in range(PROGRAM_STARTS):
        with tempfile.TemporaryFile() as output:
            began = time.monotonic()
            try:
                code = subprocess.call(["timeout", "-k", "5", str(limit), *wine(program, *arguments)],
                                       cwd=program.parent, env=environment, stdin=subprocess.DEVNULL, stdout=output,
                                       stderr=output)
            finally:
                output.seek(0)
                text = output.read().decode(errors="replace").replace("\r", "")
        if code != 1 or text.strip() or start == PROGRAM_STARTS - 1:
            break
        print(f"note    {program.name} {' '.join(map(str, arguments[:1]))} ended with code 1 before it began, "
              f"and is started again", flush=True)
    run.seconds = time.monotonic() - began
    return code, text


def ending(code, output, limit):
    """How a program ended, for a round that failed: its exit code or the signal that stopped it, how long it ran,
    and the last of what it said."""
    if code == TIMED_OUT:
        how = f"it was stopped at its limit of {limit} s"
    elif code == KILLED_AFTER_TIME:
        how = f"it was killed after its limit of {limit} s, having not ended when asked to"
    elif code < 0:
        how = f"it was ended by signal {-code} ({signal.Signals(-code).name})"
    else:
        how = f"it ended with exit code {code}"
    lines = [line for line in output.splitlines() if line.strip()]
    said = "; it said nothing" if not lines else "; the last of what it said:\n    " + "\n    ".join(lines[-8:])
    return f"{how} after {run.seconds:.0f} s{said}"


def seed_paths():
    return [windows_path(seed) for seed in SEEDS]


def damaged_files(program, seed, cases=None, seconds=None):
    """Runs cases from 0 on, for a count or for a time. Gives the cases run and the faults, as (case, text). The file
    of each case that ends its program is kept in out/."""
    faults = []
    case = 0
    start = time.monotonic()
    OUT.mkdir(exist_ok=True)
    last = OUT / f"stress-{seed}-last.rpt"
    while (cases is None or case < cases) and (seconds is None or time.monotonic() - start < seconds):
        count = BATCH if cases is None else min(BATCH, cases - case)
        code, output = run(program, "files", seed, case, count, *seed_paths(), "--last", windows_path(last),
                           limit=BATCH_LIMIT_SECONDS)
        found = re.search(r"^next (\d+)$", output, re.MULTILINE)
        if code == 0:
            following = int(found[1]) if found else case + count
            # A program that has no room for even one case would be started again at the same case for ever.
            if following <= case:
                print(f"FAILED  the damaged files from case {case}: a program ran none of them", flush=True)
                return case, faults + [(case, "a program ran no case")]
            case = following
            continue
        broken = re.search(r" in case (\d+) of seed", output)
        if code != FAULT or not broken:
            print(f"FAILED  the damaged files from case {case}: "
                  f"{ending(code, with_symbols(output, program.parent), BATCH_LIMIT_SECONDS)}", flush=True)
            return case, faults + [(case, "the program failed")]
        faults.append((int(broken[1]), with_symbols(output, program.parent)))
        kept = OUT / f"stress-case-{seed}-{broken[1]}.rpt"
        if last.exists():
            last.replace(kept)
        print(f"FAULT   case {broken[1]}: scripts/stress --case {seed} {broken[1]}; its file is {kept}\n{faults[-1][1]}",
              flush=True)
        case = int(broken[1]) + 1
    last.unlink(missing_ok=True)
    return case, faults


def probes(program):
    """Runs each probe; false if one of them was not stopped as a fault, or stopped with a backtrace that does not
    reach the program's own frames, which each word size walks in its own way."""
    missed = []
    for name, reason in PROBES.items():
        code, output = run(program, "probe", name, limit=ONE_PROBE_LIMIT_SECONDS)
        if code != FAULT or not re.search(rf"^{re.escape(reason)}.* in probe {name}$", output, re.MULTILINE):
            missed.append(name)
            print(f"FAILED  the probe {name} was not stopped as a fault (exit code {code}): {output.strip()}",
                  flush=True)
        elif not re.search(rf"^    at {re.escape(program.name)}\+0x[0-9a-f]+$", output, re.MULTILINE):
            missed.append(name)
            print(f"FAILED  the probe {name} was stopped with no frame of {program.name}: {output.strip()}", flush=True)
    if not missed:
        print(f"ok      {len(PROBES)} probes stopped as faults, with their frames", flush=True)
    return not missed


def judged_round(program, name, arguments, limit):
    """Runs a round of the saves or the exports, and says how it went; a round that failed says how its program
    ended."""
    code, output = run(program, *arguments, limit=limit)
    text = with_symbols(output, program.parent).strip()
    if code == 0:
        print("ok      " + text, flush=True)
    else:
        print(f"FAILED  the {name}: {ending(code, text, limit)}", flush=True)
    return code == 0


def interrupted_saves(program, seed, rounds):
    return judged_round(program, "killed saves", ("saves", seed, rounds, windows_path(SEEDS[0])),
                        SAVES_LIMIT_SECONDS["start"] + SAVES_LIMIT_SECONDS["each"] * rounds)


def repeated_exports(program, cycles):
    return judged_round(program, "repeated exports", ("exports", cycles, windows_path(SEEDS[0])),
                        EXPORTS_LIMIT_SECONDS["start"] + EXPORTS_LIMIT_SECONDS["each"] * cycles)


def one_case(program, seed, number):
    kept = OUT / "stress-case.rpt"
    OUT.mkdir(exist_ok=True)
    code, output = run(program, "files", seed, number, 1, *seed_paths(), "--keep", windows_path(kept),
                       limit=ONE_CASE_LIMIT_SECONDS)
    print(with_symbols(output, program.parent).strip() + f"\nexit code {code}; the file is {kept}", flush=True)
    return code == 0


def main(build, *arguments):
    program = Path(build).resolve() / "bin" / "stress.exe"
    arguments = list(arguments)
    if arguments[:1] == ["--case"] and len(arguments) == 3:
        return 0 if one_case(program, int(arguments[1]), int(arguments[2])) else 1
    if arguments == ["--short"]:
        seed = SHORT["seed"]
        print(f"seed {seed}", flush=True)
        probed = probes(program)
        cases, faults = damaged_files(program, seed, cases=SHORT["cases"])
        saved = interrupted_saves(program, seed, SHORT["saves"])
        exported = repeated_exports(program, SHORT["exports"])
    else:
        seed = random.randrange(1, 2**48)
        if arguments[:1] == ["--seed"] and len(arguments) >= 2:
            seed = int(arguments[1])
            arguments = arguments[2:]
        minutes = float(arguments[0]) if arguments else FULL["minutes"]
        print(f"seed {seed}: run it again with scripts/stress --seed {seed} {arguments[0] if arguments else ''}",
              flush=True)
        probed = probes(program)
        saved = interrupted_saves(program, seed, FULL["saves"])
        exported = repeated_exports(program, FULL["exports"])
        cases, faults = damaged_files(program, seed,
                                      seconds=max(LEAST_FILES_SECONDS, minutes * 60 - SAVES_AND_EXPORTS_SECONDS))
    print(f"{cases} damaged files, {len(faults)} faults" + "".join(f"\n  case {case}" for case, _ in faults),
          flush=True)
    return 0 if not faults and probed and saved and exported else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
