"""Adds the chart templates to the server's compiled resources.

usage: chart_templates.py RESOURCES.res TEMPLATE_FOLDER OUTPUT.res

Each NAME.3tf of the folder becomes a resource named NAME of the type "3TF", which a resource script cannot name
(a type that starts with a digit is read as a number). A compiled resource file is a run of entries, each a header
and its data, both padded to four bytes; the entries are appended after those of the script.
"""
import pathlib
import struct
import sys


def name_field(text):
    encoded = text.upper().encode("utf-16-le") + b"\0\0"
    return encoded


def entry(type_name, name, data):
    fields = name_field(type_name) + name_field(name)
    fields += b"\0" * (-(8 + len(fields)) % 4)
    # Data version, memory flags (movable, pure, discardable), language (neutral), version, characteristics.
    fields += struct.pack("<IHHII", 0, 0x1030, 0, 0, 0)
    header = struct.pack("<II", len(data), 8 + len(fields)) + fields
    return header + data + b"\0" * (-len(data) % 4)


def main(source, folder, target):
    out = bytearray(pathlib.Path(source).read_bytes())
    for template in sorted(pathlib.Path(folder).glob("*.3tf")):
        out += entry("3TF", template.stem, template.read_bytes())
    pathlib.Path(target).write_bytes(bytes(out))


if __name__ == "__main__":
    main(*sys.argv[1:4])
