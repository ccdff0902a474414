"""A case's data on the private PostgreSQL server that scripts/lib/postgres.sh starts (its environment names it): the
same rows as the case's SQLite file, in a schema of the case's own, with the tables and columns under the names that
the report uses. The judge still computes from SQLite over those rows (judge.py), by the report's rules: a report
compares texts, dates and nulls alike whichever database it reads.
"""

import glob
import os
import re
import subprocess
from decimal import Decimal

import data

# Columns as a PostgreSQL user would declare them: amounts exact to the hundredth, dates and date-times without a
# zone, flags as Booleans.
TYPES = {"INTEGER": "integer", "NUMERIC": "numeric(12, 2)", "DATE": "date", "DATETIME": "timestamp",
         "BOOLEAN": "boolean"}


def environment():
    """The server's place, or None when no server was started."""
    names = ("ZENTYR_PG_DSN", "ZENTYR_PG_DATABASE", "ZENTYR_PG_USER", "ZENTYR_PG_PASSWORD", "ZENTYR_PG_PORT")
    return {name: os.environ[name] for name in names} if all(name in os.environ for name in names) else None


def schema_of(case):
    """Lower case and digits only, so that it needs no quotes."""
    return "case_" + re.sub(r"[^0-9a-z]", "_", f"{case['seed']}_{case['number']}".lower())


def psql():
    versions = glob.glob("/usr/lib/postgresql/*/bin/psql")
    return sorted(versions, key=lambda path: [int(n) for n in re.findall(r"\d+", path)])[-1]


def literal(value):
    if value is None:
        return "NULL"
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, (int, Decimal)):
        return str(value)
    return "'" + str(value).replace("'", "''") + "'"


def create_table(statement, schema):
    """The SQLite schema's statement for the server: quoted names, so that their letter case stays."""
    name, columns = re.match(r"CREATE TABLE (\w+) \((.*)\)$", statement).groups()
    declared = []
    for column in columns.split(", "):
        column_name, kind = column.split(" ", 1)
        declared.append(f'"{column_name}" {TYPES.get(kind, kind)}')
    return name, f'CREATE TABLE {schema}."{name}" ({", ".join(declared)})'


def statements(case):
    """The SQL that makes the case's schema anew and fills it."""
    schema = schema_of(case)
    rows = {
        # Amounts are whole hundredths, written as their exact decimals.
        "Sales": [[*r[:3], None if r[3] is None else Decimal(r[3]) / 100, *r[4:7], bool(r[7]), r[8]]
                  for r in case["data"]["sales"]],
        "Customers": data.customer_rows(case["data"]),
        "Regions": case["data"]["regions"],
    }
    lines = [f"DROP SCHEMA IF EXISTS {schema} CASCADE;", f"CREATE SCHEMA {schema};"]
    for statement in data.SCHEMA:
        name, create = create_table(statement, schema)
        lines.append(create + ";")
        for row in rows[name]:
            lines.append(f'INSERT INTO {schema}."{name}" VALUES ({", ".join(map(literal, row))});')
    return "\n".join(lines) + "\n"


def load(case):
    place = environment()
    if not place:
        raise RuntimeError("No PostgreSQL server: scripts/oracle --postgres starts one.")
    command = [psql(), "--no-psqlrc", "--quiet", "--set", "ON_ERROR_STOP=1", "--host", "127.0.0.1", "--port",
               place["ZENTYR_PG_PORT"], "--username", place["ZENTYR_PG_USER"], "--dbname",
               place["ZENTYR_PG_DATABASE"]]
    subprocess.run(command, input=statements(case), text=True, capture_output=True, check=True,
                   env=dict(os.environ, PGPASSWORD=place["ZENTYR_PG_PASSWORD"]))
