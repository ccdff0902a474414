"""Runs the benchmark and prints its table: each piece of work of the report server beside its floor, measured in
the same run under the same Wine, each figure the median of three runs.
usage: bench.py ROOT ROWS [--postgres] [--html] [--olap]   (scripts/bench sets up Wine, the build and, for --postgres, the server first)
With --postgres, the table is that of the same sales read from the PostgreSQL server that the environment names
(scripts/lib/postgres.sh): separated values beside the driver alone and beside SQLite, those of a report of the
detail fields alone beside the driver fetching the same columns, the report that the server groups beside psql's own
GROUP BY, and an export from the records already read beside the first read. Both tables end with the OLAP
engine's rows over a cube of a million facts in that database; with --olap the table has those rows alone, of SQLite
and, with --postgres too, of PostgreSQL.
"""
import csv as csv_files
import glob
import hashlib
import re
import sqlite3
import os
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

RUNS = 3
REGIONS = 50
# The columns that the report of the detail fields alone reads, for the driver alone to fetch.
PLAIN_QUERY = "SELECT id, customer, sold, qty, price FROM sales"
MANY_REGIONS = 100_000
# The rows of the table of pictures whose workbook's peak memory is taken, and a tenth of them: as many different
# pictures as a workbook holds against a quarter of them.
PICTURE_ROWS = 10_000
# The groups of the report whose group headers each hold a cross-tab.
CROSSTAB_GROUPS = 1_000
STARTUP_ROWS = 1_000
MEGABYTE = 1024 * 1024
# The cube of the OLAP rows (benchmarks/make_olap_facts.py): stores in regions on the rows, products in categories on
# the columns, one year on the slicer. Expanded, the grid shows 5 regions and their 45 stores down and 2 categories
# and their 10 products across: 50 by 12 cells.
OLAP_FACTS = 1_000_000
OLAP_CUBE = """zentyr-cube 1
cube "Sales"
fact facts
measure "Amount" sum amount
measure "Sales" count id
measure "Average" average amount
measure "Smallest" minimum amount
measure "Largest" maximum amount
measure "Customers" distinct-count customer
dimension "Store"
link stores id store_id
level "Region" region
level "Store" name
dimension "Product"
level "Category" category
level "Product" product
dimension "Time"
level "Year" year
level "Quarter" quarter
"""
OLAP_TABLES = {"stores": "id integer, region text, name text",
               "facts": "id integer, store_id integer, year integer, quarter integer, category text, product text, "
                        "customer integer, amount numeric(10, 2)"}
OLAP_SLICE, OLAP_YEAR = "[Time]@2025", 2025
OLAP_EXPANDED, OLAP_REGION = "[Store]@Region 3", "Region 3"
OLAP_FROM = "FROM facts JOIN stores ON stores.id = facts.store_id"
# The SQL of the same cells: one statement for each pair of levels of the rows and the columns, sliced on the year.
OLAP_FILL_SQL = [
    f"SELECT {keys}, SUM(amount) {OLAP_FROM} WHERE year = {OLAP_YEAR} GROUP BY {keys} ORDER BY {keys}"
    for keys in ("region, category", "region, name, category", "region, category, product",
                 "region, name, category, product")]
# The SQL of expanding one region: its stores, and their cells at both levels of the columns.
OLAP_EXPAND_SQL = [f"SELECT region, name {OLAP_FROM} WHERE region = '{OLAP_REGION}' GROUP BY region, name "
                   "ORDER BY region, name"] + [
    f"SELECT {keys}, SUM(amount) {OLAP_FROM} WHERE region = '{OLAP_REGION}' AND year = {OLAP_YEAR} GROUP BY {keys} "
    f"ORDER BY {keys}" for keys in ("region, name, category", "region, name, category, product")]
# How often the peak memory's watcher looks for its process and reads its mark.
WATCH_SECONDS = 0.005
# How much of Wine's error stream a failure shows.
ERROR_LINES = 20


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class PeakMemory(threading.Thread):
    """The peak resident set of a Wine process, which is its peak working set, from its VmHWM in /proc.

    `wine` hands a program to a process of its own and waits for it, so the process is found by its command line. The
    mark only rises, and is read every few milliseconds until the process ends.
    """

    def __init__(self, program, arguments, launcher):
        super().__init__(daemon=True)
        self.program = program.lower().encode()
        self.arguments = arguments.encode()
        self.launcher = launcher
        self.bytes = 0

    def find(self):
        for entry in os.scandir("/proc"):
            if not entry.name.isdigit():
                continue
            try:
                words = Path(entry.path, "cmdline").read_bytes().split(b"\0")
            except OSError:
                continue
            # Until Wine has started the program, the process has the loader's command line.
            if words[0].lower().endswith(b"\\" + self.program) and self.arguments in b" ".join(words):
                return entry.path
        return None

    def run(self):
        while (process := self.find()) is None:
            if self.launcher.poll() is not None:
                return
            time.sleep(WATCH_SECONDS)
        try:
            while True:
                status = Path(process, "status").read_text()
                mark = next(line for line in status.splitlines() if line.startswith("VmHWM:"))
                self.bytes = max(self.bytes, int(mark.split()[1]) * 1024)
                time.sleep(WATCH_SECONDS)
        except (OSError, StopIteration):
            return


class Bench:
    def __init__(self, root, rows):
        self.root = Path(root)
        self.rows = rows
        self.bin = self.root / "build/win64/bin"
        self.work = self.root / "build/win64/bench"
        self.work.mkdir(parents=True, exist_ok=True)

    def database(self, rows, regions=REGIONS):
        """The table of that many rows, made once."""
        return self.made("make_sales_table.py", f"sales-{rows}-{regions}", rows, regions)

    def olap_facts(self, rows):
        """The cube's facts, that many of them, made once."""
        return self.made("make_olap_facts.py", f"olap-{rows}", rows)

    def pictures(self, rows):
        """The table of that many rows of pictures, made once."""
        return self.made("make_pictures_table.py", f"pictures-{rows}", rows)

    def made(self, maker_name, stem, *arguments):
        """The database that a maker of benchmarks/ makes from its arguments, made once. Its name has the maker's
        digest, so that a changed maker makes the tables again."""
        maker = self.root / "benchmarks" / maker_name
        version = hashlib.sha256(maker.read_bytes()).hexdigest()[:12]
        path = self.work / f"{stem}-{version}.db"
        if not path.exists():
            # A name of this process's own: runs side by side may make the same table at once.
            made = path.with_suffix(f".{os.getpid()}.new")
            made.unlink(missing_ok=True)
            subprocess.run([sys.executable, maker, made, *map(str, arguments)], check=True)
            made.rename(path)
        return path

    def run(self, program, *arguments, memory=False):
        """Runs a program or a script under Wine: its output, its wall-clock seconds and, if asked, its peak resident
        set (watching it costs time)."""
        # The loader and the script host of the 64-bit server's word size, which scripts/bench chose: where wine32 is
        # installed, plain `wine` and `cscript` are the 32-bit ones.
        command = [os.environ["ZENTYR_WINE"]]
        if str(program).endswith(".vbs"):
            command += [os.environ["ZENTYR_WINE_SYSTEM"] + "\\cscript.exe", "//nologo"]
        command += [windows_path(program), *arguments]
        started = time.perf_counter()
        # What Wine says on the error stream is kept for a failure's message: a program that Wine ends prints nothing.
        errors = self.work / f"errors-{os.getpid()}.txt"
        with open(errors, "w") as error_file:
            process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=error_file, text=True)
        host = "cscript.exe" if str(program).endswith(".vbs") else Path(program).name
        peak = PeakMemory(host, " ".join(arguments), process)
        if memory:
            peak.start()
        output = process.stdout.read()
        process.wait()
        seconds = time.perf_counter() - started
        if memory:
            peak.join()
        if process.returncode != 0 or "FAILED" in output:
            sys.exit(f"{Path(program).name} {' '.join(arguments)} failed: " + failure(output, process.returncode, errors))
        if memory and not peak.bytes:
            sys.exit(f"The peak memory of {Path(program).name} {' '.join(arguments)} could not be read.")
        return output, seconds, peak.bytes

    def timed(self, program, *arguments, fresh=None):
        """The seconds that a program says its work took, the median of three runs. `fresh` names the file that the
        work writes: it is removed before each run, so that every run makes it as the first run does (a file replaced
        by truncating it is written out by the file system as it is closed, a cost of the file system, not of the
        work)."""
        times = []
        for _ in range(RUNS):
            if fresh is not None:
                Path(fresh).unlink(missing_ok=True)
            output = self.run(program, *arguments)[0]
            self.last_output = output
            lines = [line for line in output.splitlines() if line.startswith("seconds=")]
            if not lines:
                sys.exit(f"{Path(program).name} {' '.join(arguments)} gave no time: {output.strip()}")
            times.append(float(lines[-1].split("=")[1]))
        return statistics.median(times)

    def peak(self, program, *arguments):
        """The peak resident set of a run of a program, the median of three."""
        return statistics.median(self.run(program, *arguments, memory=True)[2] for _ in range(RUNS))

    def whole(self, program, *arguments):
        """The wall-clock seconds of a whole run of a program, the median of three."""
        return statistics.median(self.run(program, *arguments)[1] for _ in range(RUNS))

    def report(self, work, rows, regions=REGIONS):
        output = self.work / f"out-{work}-{rows}-{regions}.{'pdf' if work in ('groupcrosstab', 'groupchart') else work}"
        return self.timed(self.root / "benchmarks/sales_report.vbs", windows_path(self.database(rows, regions)),
                          work, windows_path(output), fresh=output)

    def pages(self, rows):
        pdf = self.work / f"out-pdf-{rows}-{REGIONS}.pdf"
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))


def failure(output, code, errors):
    """What a failed run said: its output, its exit code, and the end of what Wine wrote on its error stream."""
    lines = errors.read_text(errors="replace").splitlines()
    said = output.strip() or "it printed nothing"
    return f"{said} (exit code {code:#x})" + "".join(f"\n  {line}" for line in lines[-ERROR_LINES:])


def count(rows):
    return f"{rows:,}"


class Postgres:
    """The benchmark's sales in the table "sales" of the private server, loaded once a run, and psql's own timings."""

    COLUMNS = "id integer, region text, customer text, sold date, qty integer, price numeric(12, 2)"

    def __init__(self, bench):
        self.bench = bench
        self.psql = sorted(glob.glob("/usr/lib/postgresql/*/bin/psql"), key=lambda path: [
            int(part) for part in re.findall(r"\d+", path)])[-1]
        self.environment = dict(os.environ, PGPASSWORD=os.environ["ZENTYR_PG_PASSWORD"])

    def sql(self, *commands):
        command = [self.psql, "--no-psqlrc", "--quiet", "--set", "ON_ERROR_STOP=1", "--host", "127.0.0.1",
                   "--port", os.environ["ZENTYR_PG_PORT"], "--username", os.environ["ZENTYR_PG_USER"],
                   "--dbname", os.environ["ZENTYR_PG_DATABASE"]]
        for text in commands:
            command += ["--command", text]
        return subprocess.run(command, env=self.environment, capture_output=True, text=True, check=True).stdout

    def load(self, rows):
        rows_file = self.bench.work / f"sales-{rows}.csv"
        with sqlite3.connect(self.bench.database(rows)) as source, open(rows_file, "w", newline="") as output:
            csv_files.writer(output).writerows(source.execute("SELECT * FROM sales"))
        self.sql("DROP TABLE IF EXISTS sales", f"CREATE TABLE sales({self.COLUMNS})",
                 f"\\copy sales FROM '{rows_file}' WITH (FORMAT csv)", "ANALYZE sales")
        rows_file.unlink()

    def timed(self, *queries):
        """The server's own time for the queries as psql runs them one after another, the median of three."""
        times = []
        for _ in range(RUNS):
            output = self.sql("\\timing on", *queries)
            spent = re.findall(r"^Time: ([0-9.]+) ms", output, re.MULTILINE)[-len(queries):]
            times.append(sum(float(each) for each in spent) / 1000)
        return statistics.median(times)

    def load_olap_facts(self, rows):
        """The cube's facts and stores, as the SQLite file of that many facts holds them."""
        commands = []
        for table, columns in OLAP_TABLES.items():
            rows_file = self.bench.work / f"olap-{table}-{rows}.csv"
            with sqlite3.connect(self.bench.olap_facts(rows)) as source, open(rows_file, "w", newline="") as output:
                csv_files.writer(output).writerows(source.execute(f"SELECT * FROM {table}"))
            commands += [f"DROP TABLE IF EXISTS {table}", f"CREATE TABLE {table}({columns})",
                         f"\\copy {table} FROM '{rows_file}' WITH (FORMAT csv)", f"ANALYZE {table}"]
        self.sql(*commands)
        for table in OLAP_TABLES:
            (self.bench.work / f"olap-{table}-{rows}.csv").unlink()


def olap_rows(bench, add, provider, connection, database, server=None):
    """The rows of the OLAP engine over the cube's facts: filling the grid beside the SQL of the same cells, and
    expanding one member beside its own SQL, on SQLite or, given the server, on PostgreSQL."""
    say = lambda text: print(text, file=sys.stderr, flush=True)
    cube = bench.work / "olap.cube"
    cube.write_text(OLAP_CUBE)
    connection_file = bench.work / f"olap-{database}.connection"
    connection_file.write_text(f"olap:{provider}:CUBEFILE={quoted(windows_path(cube))};" + connection, encoding="utf-8")
    program = bench.bin / "olap_bench.exe"

    def sql(statements):
        if server:
            return server.timed(*statements)
        return bench.timed(program, "sql", windows_path(bench.olap_facts(OLAP_FACTS)), *statements)

    def figures(output):
        return dict(line.split("=", 1) for line in output.splitlines() if line.startswith(("cells=", "sum=")))

    say(f"Filling an OLAP grid of 50 x 12 from {count(OLAP_FACTS)} facts on {database}")
    fill = bench.timed(program, "fill", windows_path(connection_file), OLAP_SLICE)
    shown = figures(bench.last_output)
    fill_sql = sql(OLAP_FILL_SQL)
    # The grid's cells are those of the SQL: as many, and the same sum, SQLite's SQL judging both databases.
    if not server:
        computed = figures(bench.last_output)
    else:
        computed = figures(bench.run(program, "sql", windows_path(bench.olap_facts(OLAP_FACTS)), *OLAP_FILL_SQL)[0])
    if shown != computed:
        sys.exit(f"The OLAP grid on {database} shows {shown}, its SQL computes {computed}.")
    say(f"Expanding a member of the OLAP grid on {database}")
    expand = bench.timed(program, "expand", windows_path(connection_file), OLAP_SLICE, OLAP_EXPANDED)
    expand_sql = sql(OLAP_EXPAND_SQL)
    add(f"OLAP grid of 50 x 12 at two levels, {count(OLAP_FACTS)} facts on {database}",
        "the SQL of the same cells", fill, fill_sql, 1.5)
    add(f"OLAP grid, one member expanded to its children, {count(OLAP_FACTS)} facts on {database}",
        "the SQL of its children and their cells", expand, expand_sql, 1.5)


def sqlite_olap_rows(bench, add):
    olap_rows(bench, add, "sqlite", "DATASOURCE=" + quoted(windows_path(bench.olap_facts(OLAP_FACTS))), "SQLite")


def postgres_olap_rows(bench, add, server):
    say = lambda text: print(text, file=sys.stderr, flush=True)
    say(f"Loading {count(OLAP_FACTS)} facts into PostgreSQL")
    server.load_olap_facts(OLAP_FACTS)
    connection = ";".join(f"{name}={quoted(os.environ[variable])}" for name, variable in (
        ("DATASOURCE", "ZENTYR_PG_DSN"), ("DATABASE", "ZENTYR_PG_DATABASE"), ("USER", "ZENTYR_PG_USER"),
        ("PWD", "ZENTYR_PG_PASSWORD")))
    olap_rows(bench, add, "odbc", connection, "PostgreSQL", server)


def quoted(value):
    """A value of a connection text, in double quotes with a double quote doubled inside."""
    return '"' + value.replace('"', '""') + '"'


def postgres_table(bench, rows, add):
    """The rows of the PostgreSQL part."""
    say = lambda text: print(text, file=sys.stderr, flush=True)
    server = Postgres(bench)
    say(f"Loading {count(rows)} rows into PostgreSQL")
    server.load(rows)
    script = bench.root / "benchmarks/sales_report.vbs"
    output = lambda name: windows_path(bench.work / name)
    # Each run writes its output anew (see Bench.timed).
    exported = lambda work, name: bench.timed(script, "postgres", work, output(name), fresh=bench.work / name)
    say(f"Exporting {count(rows)} rows from PostgreSQL to separated values")
    floor = bench.timed(bench.bin / "odbc_floor.exe", "SELECT id, region, customer, sold, qty, price FROM sales")
    csv = exported("csv", f"out-postgres-{rows}.csv")
    sqlite_csv = bench.report("csv", rows)
    plain_floor = bench.timed(bench.bin / "odbc_floor.exe", PLAIN_QUERY)
    plain = exported("plaincsv", f"out-postgres-plain-{rows}.csv")
    say("Grouping on the server")
    grouped = exported("servergroup", f"out-postgres-grouped-{rows}.pdf")
    psql_grouped = server.timed("SELECT region, sum(price), count(id) FROM sales GROUP BY region ORDER BY region")
    say("Exporting again from the records already read")
    again = bench.timed(script, "postgres", "again", output(f"out-postgres-again-{rows}"))

    add(f"separated values from PostgreSQL, {count(rows)} rows", "the ODBC driver alone, in blocks of rows", csv,
        floor, 2)
    add(f"separated values from PostgreSQL, {count(rows)} rows", "the same from SQLite", csv, sqlite_csv, 1.5)
    add(f"separated values from PostgreSQL, {count(rows)} rows, five detail fields alone",
        "the ODBC driver alone, the same five columns", plain, plain_floor)
    add(f"PDF of {REGIONS} regions grouped by PostgreSQL, {count(rows)} rows", "psql's own GROUP BY", grouped,
        psql_grouped, 1.5)
    add(f"PDF of {REGIONS} regions again, details hidden, {count(rows)} rows read",
        "separated values of the same, reading included", again, csv, 0.1)
    postgres_olap_rows(bench, add, server)


def main(root, rows, postgres=False, html_only=False, olap=False):
    bench = Bench(root, rows)
    tenth, hundredth = rows // 10, rows // 100
    table = []

    def add(work, floor, figure, floor_figure, limit=None, unit="s"):
        """A row of the table. `limit` is the most that the ratio to the floor may be or, for a figure without a
        floor, the most that the figure may be, in its unit; a row without one has no verdict."""
        ratio = figure / floor_figure if floor_figure else None
        shown = f"{figure:.3f} s" if unit == "s" else f"{figure / MEGABYTE:.0f} MB"
        floor_shown = "" if floor_figure is None else (
            f"{floor_figure:.3f} s" if unit == "s" else f"{floor_figure / MEGABYTE:.0f} MB")
        if limit is None:
            must, verdict = "", ""
        elif ratio is not None:
            must, verdict = f"at most {limit:g} times", "pass" if ratio <= limit else "FAIL"
        else:
            must = f"at most {limit:g} MB" if unit == "MB" else f"at most {limit:g} s"
            verdict = "pass" if figure <= (limit * MEGABYTE if unit == "MB" else limit) else "FAIL"
        table.append((work, floor, floor_shown, shown, f"{ratio:.2f}" if ratio is not None else "", must, verdict))

    say = lambda text: print(text, file=sys.stderr, flush=True)
    if olap:
        sqlite_olap_rows(bench, add)
        if postgres:
            postgres_olap_rows(bench, add, Postgres(bench))
    elif postgres:
        postgres_table(bench, rows, add)
    elif html_only:
        html_table(bench, rows, tenth, add)
    else:
        sqlite_table(bench, rows, tenth, hundredth, table, add)
    print_table(table)


def html_figures(bench, rows, tenth):
    """The seconds of the HTML of the rows and of a tenth of them, and the peak memory of each."""
    say = lambda text: print(text, file=sys.stderr, flush=True)
    say(f"Exporting {count(rows)} rows to HTML")
    html, html_tenth = bench.report("html", rows), bench.report("html", tenth)
    html_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(rows)), "html",
                           windows_path(bench.work / f"out-html-{rows}-memory.html"))
    html_tenth_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(tenth)),
                                 "html", windows_path(bench.work / f"out-html-{tenth}-memory.html"))
    return html, html_tenth, html_peak, html_tenth_peak


def add_html_rows(add, rows, tenth, csv, html, html_tenth):
    add(f"HTML, {count(rows)} rows, reading included", "separated values of the same", html, csv, 3)
    add(f"HTML, {count(rows)} rows", f"the same, {count(tenth)} rows", html, html_tenth, 12)


def add_html_memory_row(add, rows, tenth, html_peak, html_tenth_peak):
    # The pages go out as they are made: ten times the rows take no more memory than a fifth more.
    add(f"peak memory, {count(rows)} rows to HTML", f"the same, {count(tenth)} rows", html_peak, html_tenth_peak, 1.2,
        unit="MB")


def html_table(bench, rows, tenth, add):
    """The HTML rows alone, beside the separated values of the same rows: a change of the HTML's road is timed
    without the quarter of an hour of the whole table."""
    say = lambda text: print(text, file=sys.stderr, flush=True)
    say(f"Exporting {count(rows)} rows to separated values")
    csv = bench.report("csv", rows)
    html, html_tenth, html_peak, html_tenth_peak = html_figures(bench, rows, tenth)
    add_html_rows(add, rows, tenth, csv, html, html_tenth)
    add_html_memory_row(add, rows, tenth, html_peak, html_tenth_peak)


def sqlite_table(bench, rows, tenth, hundredth, table, add):
    """The rows of the table over SQLite."""
    say = lambda text: print(text, file=sys.stderr, flush=True)
    say(f"Reading {count(rows)} rows")
    sql = bench.timed(bench.bin / "sqlite_floor.exe", windows_path(bench.database(rows)))
    read, read_tenth = bench.report("read", rows), bench.report("read", tenth)
    say(f"Exporting {count(rows)} rows to separated values")
    csv, csv_tenth = bench.report("csv", rows), bench.report("csv", tenth)
    html, html_tenth, html_peak, html_tenth_peak = html_figures(bench, rows, tenth)
    say(f"Exporting {count(rows)} rows to Excel")
    xls = bench.report("xls", rows)
    xls_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(rows)), "xls",
                          windows_path(bench.work / "out-xls-memory.xls"))
    xls_tenth_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(tenth)), "xls",
                                windows_path(bench.work / "out-xls-tenth-memory.xls"))
    say(f"Exporting {count(PICTURE_ROWS)} rows with a picture each to Excel")
    pictures_peak, pictures_tenth_peak = (
        bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.pictures(count_of)), "xlspictures",
                   windows_path(bench.work / f"out-xls-pictures-{count_of}.xls"))
        for count_of in (PICTURE_ROWS, PICTURE_ROWS // 10))
    say(f"Exporting {count(tenth)} rows to PDF")
    pdf, pdf_tenth = bench.report("pdf", tenth), bench.report("pdf", hundredth)
    lines = tenth + 2 * REGIONS
    drawing = bench.timed(bench.bin / "cairo_floor.exe", windows_path(bench.database(tenth)),
                          windows_path(bench.work / "floor.pdf"), str(-(-lines // bench.pages(tenth))))
    # A table of fewer rows than regions has a group for each row.
    groups = min(rows, MANY_REGIONS)
    say(f"Reading {count(rows)} rows in {count(groups)} groups")
    grouped = bench.report("read", rows, MANY_REGIONS)

    say(f"Reading {count(rows)} rows into cross-tabs")
    crosstab = bench.report("crosstab", rows)
    wide, wide_tenth = bench.report("widecrosstab", rows), bench.report("widecrosstab", tenth)
    wide_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(rows)),
                           "widecrosstab", windows_path(bench.work / "out-wide-memory"))
    wide_tenth_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(tenth)),
                                 "widecrosstab", windows_path(bench.work / "out-wide-tenth-memory"))
    crosstab_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(rows)),
                               "crosstab", windows_path(bench.work / "out-crosstab-memory"))
    read_peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(rows)), "read",
                           windows_path(bench.work / "out-read-memory"))

    say(f"Exporting {count(tenth)} rows in {count(CROSSTAB_GROUPS)} groups to PDF, with a cross-tab in each group header")
    grouped_pdf = bench.report("pdf", tenth, CROSSTAB_GROUPS)
    group_crosstab = bench.report("groupcrosstab", tenth, CROSSTAB_GROUPS)
    say("The same with a chart of the cross-tab in its place, the cross-tab hidden")
    group_chart = bench.report("groupchart", tenth, CROSSTAB_GROUPS)

    say(f"Exporting {count(rows)} rows to PDF, for the peak memory")
    peak = bench.peak(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(rows)), "pdf",
                      windows_path(bench.work / f"out-pdf-{rows}-memory.pdf"))
    say("Starting up")
    small = bench.work / "startup.rpt"
    bench.run(bench.root / "benchmarks/sales_report.vbs", windows_path(bench.database(STARTUP_ROWS)), "save",
              windows_path(small))
    nothing = bench.whole(bench.root / "benchmarks/nothing.vbs")
    startup = bench.whole(bench.root / "benchmarks/startup.vbs", windows_path(small),
                          windows_path(bench.work / "startup.pdf"))

    floor = "SQLite alone, every column of ORDER BY region, customer"
    add(f"ReadRecords, {count(rows)} rows", floor, read, sql, 1.5)
    add(f"separated values, {count(rows)} rows, reading included", floor, csv, sql, 3)
    add(f"PDF, {count(tenth)} rows, reading included", "cairo alone drawing the same strings", pdf, drawing, 2)
    add_html_rows(add, rows, tenth, csv, html, html_tenth)
    add(f"Excel 97, {count(rows)} rows, reading included", "separated values of the same", xls, csv, 3)
    add(f"ReadRecords, {count(rows)} rows", f"the same, {count(tenth)} rows", read, read_tenth, 12)
    add(f"separated values, {count(rows)} rows", f"the same, {count(tenth)} rows", csv, csv_tenth, 12)
    add(f"PDF, {count(tenth)} rows", f"the same, {count(hundredth)} rows", pdf, pdf_tenth, 12)
    add(f"ReadRecords, {count(rows)} rows in {count(groups)} groups", f"the same in {REGIONS} groups", grouped, read, 3)
    add(f"ReadRecords, {count(rows)} rows, cross-tab of {REGIONS} x 12", "the same without the cross-tab", crosstab,
        read, 1.3)
    add(f"ReadRecords, {count(rows)} rows, cross-tab of 10,000 x 100", "the same without the cross-tab", wide, read, 2)
    add(f"ReadRecords, {count(tenth)} rows, cross-tab of 10,000 x 100", "the same without the cross-tab",
        wide_tenth, read_tenth)
    add(f"PDF, {count(tenth)} rows in {count(CROSSTAB_GROUPS)} groups, a cross-tab in each group header",
        "the same without the cross-tabs", group_crosstab, grouped_pdf)
    add(f"PDF, {count(tenth)} rows in {count(CROSSTAB_GROUPS)} groups, a chart in each group header",
        "the same with a cross-tab of its values in its place", group_chart, group_crosstab, 2)
    add(f"peak memory, {count(rows)} rows, cross-tab of 10,000 x 100", "", wide_peak, None, unit="MB")
    add(f"peak memory, {count(tenth)} rows, cross-tab of 10,000 x 100", "", wide_tenth_peak, None, unit="MB")
    add(f"peak memory, {count(rows)} rows, cross-tab of {REGIONS} x 12", "", crosstab_peak, None, unit="MB")
    add(f"peak memory, ReadRecords of {count(rows)} rows", "", read_peak, None, unit="MB")
    add(f"peak memory, {count(rows)} rows to PDF", "", peak, None, 300, unit="MB")
    add_html_memory_row(add, rows, tenth, html_peak, html_tenth_peak)
    # The workbook's sheets wait on disk for its leading records: its memory does not grow with the rows.
    add(f"peak memory, {count(rows)} rows to Excel 97", f"the same, {count(tenth)} rows", xls_peak, xls_tenth_peak,
        1.25, unit="MB")
    # The store's pictures wait on disk too: four times the different pictures take no more memory than a fifth more.
    add(f"peak memory, {count(PICTURE_ROWS)} rows with a picture each to Excel 97",
        f"the same, {count(PICTURE_ROWS // 10)} rows", pictures_peak, pictures_tenth_peak, 1.2, unit="MB")
    table.append(("create, open a small report, export a page", "a script that does nothing", f"{nothing:.3f} s",
                  f"{startup:.3f} s", f"+{startup - nothing:.3f} s", "at most 0.3 s more",
                  "pass" if startup - nothing <= 0.3 else "FAIL"))
    sqlite_olap_rows(bench, add)


def print_table(table):
    heads = ("work", "floor", "floor's time", "figure", "ratio", "must reach", "verdict")
    widths = [max(len(row[column]) for row in [heads, *table]) for column in range(len(heads))]
    for row in [heads, tuple("-" * width for width in widths), *table]:
        print("| " + " | ".join(cell.ljust(width) for cell, width in zip(row, widths)) + " |")
    failed = [row[0] for row in table if row[6] == "FAIL"]
    print(f"\n{os.cpu_count()} cores; load average {os.getloadavg()[0]:.1f} at the end")
    print(f"{len(failed)} of {sum(1 for row in table if row[6])} limits not reached" if failed else
          "Every limit is reached.")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), "--postgres" in sys.argv[3:], "--html" in sys.argv[3:],
         "--olap" in sys.argv[3:])
