#!/usr/bin/python3
"""Writes the map control's layer and geoset files (docs/map-control.md) from the country and state outlines of
Debian's gmt-dcw package. Each region also gets the other names by which data may give it: for countries their ISO
3166 codes and names from Debian's iso-codes, and the short name of the time-zone database's country table (tzdata);
for states their postal codes and ISO 3166-2 codes.

    make_layers.py OUTPUT_FOLDER [DATA_FOLDER]
"""
import json
import struct
import sys
from pathlib import Path

import netCDF4  # python3-netcdf4
import numpy

# The grids, in degrees, to which outlines are snapped: true at a page's scale, and the files stay small.
WORLD_STEP = 0.1
STATE_STEP = 0.02
# The states lie wholly in the west: the islands of Alaska past the date line are drawn beside the rest of it.
STATES_EAST_LIMIT = 0


def read_names(path, has_parent):
    names = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        parent, code, name = line.split(None, 2)
        names.append((parent + code if has_parent else code, name.strip()))
    return names


def outline(data, code, step, east_limit=180):
    """The parts of a region's outline, its points snapped to a grid of `step` degrees and repeats dropped."""
    lon, lat = data.variables[code + "_lon"], data.variables[code + "_lat"]
    lon.set_auto_maskandscale(False)
    lat.set_auto_maskandscale(False)
    xs, ys = numpy.asarray(lon[:], dtype=numpy.int64), numpy.asarray(lat[:], dtype=numpy.int64)
    gaps = (xs == 65535) | (ys == 65535)

    def degrees(values, variable):
        # Read as attributes: the variable's own `scale` is netCDF4's switch, not the file's value.
        scale = float(variable.getncattr("scale")) or 1.0
        return float(variable.getncattr("min")) + values / scale

    x = numpy.round(degrees(xs, lon) / step) * step
    y = numpy.round(degrees(ys, lat) / step) * step
    parts = []
    bounds = numpy.flatnonzero(gaps)
    starts = numpy.concatenate(([0], bounds + 1))
    ends = numpy.concatenate((bounds, [len(xs)]))
    for first, last in zip(starts, ends):
        px, py = x[first:last], y[first:last]
        if len(px) == 0:
            continue
        keep = numpy.concatenate(([True], (px[1:] != px[:-1]) | (py[1:] != py[:-1])))
        px, py = px[keep], py[keep]
        # Some outlines run from 0° to 360° east: a part wholly past `east_limit` goes to the west, where users look
        # for it.
        if len(px) and px.min() > east_limit:
            px = px - 360
        # Islets smaller than a few grid cells vanish at any scale the map is drawn at.
        if len(px) >= 4 and (px.max() - px.min()) + (py.max() - py.min()) >= 3 * step:
            parts.append(numpy.column_stack((px, py)).astype("<f4"))
    return parts


ISO_CODES = Path("/usr/share/iso-codes/json")
TIME_ZONE_COUNTRIES = Path("/usr/share/zoneinfo/iso3166.tab")
LAYER_VERSION = 2


def country_aliases():
    """By ISO 3166 alpha-2 code: the country's other names, as the data sets give them."""
    aliases = {}
    for country in json.loads((ISO_CODES / "iso_3166-1.json").read_text(encoding="utf-8"))["3166-1"]:
        aliases[country["alpha_2"]] = [country["alpha_3"]] + [country[key] for key in
                                                              ("name", "official_name", "common_name") if key in country]
    for line in TIME_ZONE_COUNTRIES.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            code, name = line.split("\t", 1)
            aliases.setdefault(code, []).append(name.strip())
    return aliases


def subdivision_codes():
    return {each["code"] for each in json.loads((ISO_CODES / "iso_3166-2.json").read_text(encoding="utf-8"))["3166-2"]}


def text(value):
    encoded = value.encode("utf-8")
    return struct.pack("<H", len(encoded)) + encoded


def unambiguous(regions):
    """Each region's aliases less its own name, repeats, and any that names another region or is another's alias too:
    a name that could mean two regions means neither."""
    fold = str.casefold
    names = {fold(name) for name, _, _ in regions}
    claims = {}
    for name, aliases, _ in regions:
        for alias in {fold(alias) for alias in aliases if fold(alias) != fold(name)}:
            claims[alias] = claims.get(alias, 0) + 1
    kept = []
    for name, aliases, parts in regions:
        seen, own = set(), []
        for alias in aliases:
            key = fold(alias)
            if key != fold(name) and key not in names and claims[key] == 1 and key not in seen:
                seen.add(key)
                own.append(alias)
        kept.append((name, own, parts))
    return kept


def write_layer(path, title, regions):
    out = bytearray(b"ZMAPLAYR")
    out += struct.pack("<I", LAYER_VERSION) + text(title)
    out += struct.pack("<I", len(regions))
    for name, aliases, parts in unambiguous(regions):
        out += text(name) + struct.pack("<H", len(aliases)) + b"".join(text(alias) for alias in aliases)
        out += struct.pack("<I", len(parts))
        for part in parts:
            out += struct.pack("<I", len(part)) + part.tobytes()
    Path(path).write_bytes(bytes(out))


def write_geoset(path, title, layer_files):
    lines = ["ZMAPGEOSET 1", "title=" + title] + ["layer=" + name for name in layer_files]
    Path(path).write_text("\r\n".join(lines) + "\r\n", encoding="utf-8")


def main():
    output = Path(sys.argv[1])
    source = Path(sys.argv[2] if len(sys.argv) > 2 else "/usr/share/gmt-dcw")
    output.mkdir(parents=True, exist_ok=True)
    data = netCDF4.Dataset(source / "dcw-gmt.nc")
    others = country_aliases()
    countries = [(name, [code] + others.get(code, []), outline(data, code, WORLD_STEP))
                 for code, name in read_names(source / "dcw-countries.txt", False) if code + "_lon" in data.variables]
    subdivisions = subdivision_codes()
    # A state's code is its country's and its postal code: "USTX", whose ISO 3166-2 form is "US-TX".
    states = [(name, [code[2:]] + [iso for iso in [code[:2] + "-" + code[2:]] if iso in subdivisions],
               outline(data, code, STATE_STEP, STATES_EAST_LIMIT))
              for code, name in read_names(source / "dcw-states.txt", True)
              if code.startswith("US") and code + "_lon" in data.variables]
    write_layer(output / "World Countries.zml", "World Countries", countries)
    write_layer(output / "US States.zml", "US States", states)
    write_geoset(output / "World.gst", "World", ["World Countries.zml"])
    write_geoset(output / "United States.gst", "United States", ["US States.zml"])
    # The geoset that a newly made control shows.
    write_geoset(output / "Sample.gst", "World", ["World Countries.zml"])


if __name__ == "__main__":
    main()
