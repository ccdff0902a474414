"""Runs the test programs and the test scripts side by side (those that need the foreground after them, alone), and
shows the output of those that fail.

usage: run_tests.py BUILD_FOLDER [FILTER [GOOGLETEST_PATTERN]]
"""
import os
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SCRIPTS = ROOT / "tests" / "scripts"

# A program's own watchdog stops a single test that hangs; this stops everything else.
TIME_LIMIT = 900

# The test programs share one Windows desktop, and it has one foreground window: whichever program last showed or
# activated a window has it, and the thread that had it loses its active window and with it the focus. The ui tests
# type into the control that has the focus and check where the focus goes, and so do the tests of the export modules'
# own options dialogs, of the formula workshop's keys and custom-function dialogs, and of the refusals of the chart
# editors and the designer's dialogs, so these run with no other program beside them, after the others. So do the test
# host's, whose workshop ends the edit of a Formula Expert's value cell when its box loses the focus, the Chart Expert's,
# whose Color Format Expert checks a typed value when its box loses the focus, and the report wizard's, whose drags hold
# the mouse's capture, which another program's window takes away.
ALONE = {
    "ui", "xls", "export", "exportformats", "workshop", "chart", "formulaexpert", "designerdialogs", "selectexpert",
    "crosstabexpert", "groupexpert", "host", "chartexpert", "wizard",
}


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def wine(program, *arguments):
    """The command that runs a program of the build under the loader of its word size (scripts/lib/wine.sh chooses
    it): where wine32 is installed, plain `wine` is the 32-bit one."""
    return [os.environ["ZENTYR_WINE"], str(program), *map(str, arguments)]


def host_program(name):
    """The build's own script host or registration program, from the system folder of its word size."""
    return os.environ["ZENTYR_WINE_SYSTEM"] + "\\" + name + ".exe"


def run(command, folder):
    """Gives the exit code and the output. A file takes the output, since Wine's services would hold a pipe open."""
    environment = dict(os.environ, ZENTYR_SOURCE_FOLDER=windows_path(ROOT))
    with tempfile.TemporaryFile() as output:
        code = subprocess.call(["timeout", "-k", "5", str(TIME_LIMIT), *command], cwd=folder, env=environment,
                               stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        output.seek(0)
        return code, output.read().decode(errors="replace").replace("\r", "")


def with_symbols(output, folder):
    """Turns the "at module+offset" lines of a backtrace into functions and source lines."""

    def describe(frame):
        module = folder / frame[1]
        if not module.exists():
            return frame[0]
        answer = subprocess.run(["llvm-symbolizer-19", "--relative-address", "--pretty-print", "--basenames",
                                 f"--obj={module}", frame[2]], capture_output=True, text=True).stdout.strip()
        return "    " + (answer if len(answer) < 240 else f"{answer[:150]} ... {answer[-80:]}")

    output = re.sub(r"^    at (\S+)\+(0x[0-9a-f]+)$", describe, output, flags=re.MULTILINE)
    # The frames below the test's body are the same every time.
    return re.sub(r"(::TestBody\(\) at .*\n)(    .*\n)+", r"\1", output)


def run_program(program, pattern):
    code, output = run(wine(program, "--gtest_brief=1", f"--gtest_filter={pattern}"), program.parent)
    # A test that starts the program again in a process of its own shares its output, so the program's own summary
    # is the last one.
    passed = re.findall(r"^\[  PASSED  \] (\d+ tests?)", output, re.MULTILINE)
    if code == 0 and passed:
        skipped = re.findall(r"^\[  SKIPPED \] (\d+) test", output, re.MULTILINE)
        return True, passed[-1] + (f", {skipped[-1]} skipped" if skipped else "")
    # Each test's name is written as it starts; of those, only the last matters, and only where the program ended
    # before its summary.
    started = re.findall(r"^\[ STARTED  \] (.*)$", output, re.MULTILINE)
    output = re.sub(r"^\[ STARTED  \] .*\n", "", output, flags=re.MULTILINE)
    if started and not re.search(r"^\[==========\] \d+ tests? from .* ran\.", output, re.MULTILINE):
        output += f"\nThe program ended in {started[-1]}, before its summary."
    return False, with_symbols(output, program.parent) + f"\nexit code {code}"


def run_script(script):
    """Wine's script host exits with 0 whatever happens, so only the closing line shows that a script passed."""
    with tempfile.TemporaryDirectory() as folder:
        whole = Path(folder) / script.name
        whole.write_text(script.read_text() + "\n" + (SCRIPTS / "lib" / "checks.vbs").read_text())
        code, output = run(wine(host_program("cscript"), "//nologo", windows_path(whole), windows_path(ROOT)), folder)
    if code == 0 and output.splitlines()[-1:] == ["PASSED"]:
        return True, "script"
    return False, output + f"\nexit code {code}, with no closing line"


def chosen(build, wanted, pattern):
    """Yields the name of each thing to run, and a function that runs it."""
    is_folder = bool(wanted) and (ROOT / "tests" / wanted).is_dir()
    for program in sorted((build / "bin").glob("*_tests.exe")):
        folder = program.stem.removesuffix("_tests")
        if (ROOT / "tests" / folder).is_dir() and (not is_folder or folder == wanted):
            yield folder, lambda program=program: run_program(program, pattern if is_folder else f"*{wanted}*")
    for script in sorted(SCRIPTS.glob("*.vbs")):
        if (wanted == "scripts" and script.match(pattern)) or (not is_folder and wanted in script.name):
            yield script.name, lambda script=script: run_script(script)


def report(name, job):
    start = time.monotonic()
    passed, text = job()
    seconds = time.monotonic() - start
    print(f"ok      {name} ({text}, {seconds:.1f} s)" if passed else f"FAILED  {name}\n{text}", flush=True)
    return passed


def hold_desktop(build):
    """Starts the display's desktop before the tests, which would otherwise race to start it, and keeps it open until
    the holder's input closes. A program that is first to start the desktop can still meet the one of an earlier run
    closing, so it is tried again."""
    for _ in range(3):
        holder = subprocess.Popen(wine(build / "bin" / "hold_desktop.exe"), cwd=build / "bin",
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        answer = holder.stdout.readline().strip()
        if answer == "ready":
            return holder
        holder.stdin.close()
        holder.wait()
        print(f"The desktop could not be started: {answer or f'exit code {holder.returncode}'}", flush=True)
        time.sleep(1)
    return None


def main(build, wanted="", pattern="*"):
    build = Path(build).resolve()
    holder = hold_desktop(build)
    if not holder:
        return 1
    try:
        items = list(chosen(build, wanted, pattern))
        with ThreadPoolExecutor(os.cpu_count()) as pool:
            results = list(pool.map(lambda item: report(*item), [item for item in items if item[0] not in ALONE]))
        results += [report(*item) for item in items if item[0] in ALONE]
    finally:
        holder.stdin.close()
        holder.wait()
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
