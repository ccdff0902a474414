"""Gathers the DEFINE_STATUS and DEFINE_STRING lines under a folder into one string-table resource script.

usage: string_table.py SOURCE_FOLDER OUTPUT
"""
import codecs
import re
import sys
from pathlib import Path

LITERAL = r'L?"((?:[^"\\\n]|\\.)*)"'
START = re.compile(r"^[ \t]*DEFINE_(?:STATUS|STRING)\(", re.MULTILINE)
ARGUMENTS = re.compile(rf"\s*\w+\s*,\s*(0[xX][0-9a-fA-F]+|\d+)\s*,\s*((?:{LITERAL}\s*)+)\)")


def unescape(literal):
    return codecs.decode(literal.encode("latin-1", "backslashreplace"), "unicode_escape")


def entries(folder):
    """Yields the id, the text and the place of each definition."""
    for path in sorted([*folder.rglob("*.h"), *folder.rglob("*.cpp")]):
        source = path.read_text(encoding="utf-8")
        for start in START.finditer(source):
            line = source.count("\n", 0, start.start()) + 1
            arguments = ARGUMENTS.match(source, start.end())
            if not arguments:
                sys.exit(f"{path}:{line}: error: expected a name, a number and a string literal")
            text = "".join(map(unescape, re.findall(LITERAL, arguments[2])))
            yield int(arguments[1], 0), text, f"{path}:{line}"


def quoted(text):
    plain = re.compile(r'[ !#-\[\]-~]')
    return 'L"' + "".join(c if plain.match(c) else f"\\x{ord(c):04x}" for c in text) + '"'


def main(folder, output):
    table = {}
    for number, text, place in entries(folder):
        if not text:
            continue
        first_text, first_place = table.setdefault(number, (text, place))
        if first_text != text:
            sys.exit(f"{place}: error: string {number} has another text at {first_place}")

    rows = "".join(f"    {number}, {quoted(text)}\n" for number, (text, _) in sorted(table.items()))
    script = f"STRINGTABLE\nBEGIN\n{rows}END\n"
    # An untouched file spares every module a new link.
    if not output.exists() or output.read_text() != script:
        output.write_text(script)


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
