"""Judges the maps of examples/maps.vbs by SQL: in out/maps.pdf, the world map of the shipments' sums by country and
the map of the United States by state on the first page, and the map by continent on the second, each in five equal
ranges from the least sum to the greatest.
usage: check_maps.py FOLDER LAYERS   (FOLDER holds sales.db, maps.pdf and maps_html/; LAYERS the map control's
World Countries.zml and US States.zml)

Each legend must list SQL's ranges, greatest first, each with the number of regions whose sum falls in it, and each
map, drawn at 100 dots an inch, must show the colour of every range that holds a region and of no other. Each region
with a sum must be drawn in its range's colour: the map's degrees are placed on the page by the outermost dots of the
ranges' colours and the outermost parts of the regions with sums, and each region is looked at in the middle of the
deepest point of its largest part (a region may cross the date line, so the middle of its bounds may lie in the
sea). A continent is a region made of its countries: each of its countries is looked at, in the continent's colour.
The HTML pages, written from the report saved with its records, which draws its maps again from the layers that it
stored, show each map as a picture with the colours of its ranges that hold a region. No word of the PDF may be drawn
over another (check_chart_kinds.py says when two overlap).
"""
import base64
import re
import sqlite3
import struct
import subprocess
import sys
from pathlib import Path

from check_chart_kinds import check_words_apart
from check_charts import check_whole, fail, pages_of

RANGES = 5
LOW, HIGH = (255, 240, 160), (120, 0, 40)
DOTS_PER_INCH = 100
DOT = 72 / DOTS_PER_INCH
MAPS = [
    # The page, the last word of the legend's title, the SQL of the regions' sums, the layer of its regions, and the
    # SQL of the layer's regions that make each of the map's, when the map combines them.
    (1, "country", "SELECT Country, sum(Amount) FROM Shipments GROUP BY Country", "World Countries.zml", None),
    (1, "state", "SELECT State, sum(Amount) FROM Shipments WHERE State IS NOT NULL GROUP BY State", "US States.zml",
     None),
    (2, "continent", "SELECT Continent, sum(Amount) FROM Shipments GROUP BY Continent", "World Countries.zml",
     "SELECT DISTINCT Continent, Country FROM Shipments ORDER BY Continent, Country"),
]
# A region is looked at where its outline is this many dots away, so that the outline and a dot's error in placing it
# leave its fill.
LOOKED_AT_LEAST = 3


def read_layer(path):
    """The regions of a layer file, each a list of parts, each a list of (longitude, latitude)."""
    data = Path(path).read_bytes()
    if data[:8] != b"ZMAPLAYR":
        fail(f"{path} is not a layer file")
    at = 8
    version, length = struct.unpack_from("<IH", data, at)
    at += 6 + length
    (count,) = struct.unpack_from("<I", data, at)
    at += 4
    regions = {}
    for _ in range(count):
        (length,) = struct.unpack_from("<H", data, at)
        name = data[at + 2:at + 2 + length].decode("utf-8")
        at += 2 + length
        if version >= 2:  # the region's other names, which no map here draws by
            (alias_count,) = struct.unpack_from("<H", data, at)
            at += 2
            for _ in range(alias_count):
                at += 2 + struct.unpack_from("<H", data, at)[0]
        (part_count,) = struct.unpack_from("<I", data, at)
        at += 4
        parts = []
        for _ in range(part_count):
            (points,) = struct.unpack_from("<I", data, at)
            values = struct.unpack_from(f"<{2 * points}f", data, at + 4)
            at += 4 + 8 * points
            parts.append(list(zip(values[0::2], values[1::2])))
        regions[name] = parts
    return regions


def area(part):
    return abs(sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(part, part[1:] + part[:1]))) / 2


def crossings(part, along, at):
    """Where the part's outline crosses a parallel (along 1: the latitude `at`) or a meridian (along 0), in order."""
    across = 1 - along
    return sorted(a[across] + (at - a[along]) * (b[across] - a[across]) / (b[along] - a[along])
                  for a, b in zip(part, part[1:] + part[:1]) if (a[along] <= at) != (b[along] <= at))


def deepest_point(part):
    """A longitude and latitude well inside the part, and the degrees from it to the part's outline along its
    parallel and its meridian, the nearer of them: the middles of the stretches inside along 40 parallels are tried,
    each with the stretch along its meridian."""
    south, north = min(y for _, y in part), max(y for _, y in part)
    best = (0.0, 0.0, 0.0)
    for step in range(1, 40):
        # Off the grid's lines, so that no corner lies on the parallel or the meridian.
        y = south + (north - south) * step / 40 + 1e-4
        across = crossings(part, 1, y)
        for west, east in zip(across[0::2], across[1::2]):
            x = (west + east) / 2 + 1e-4
            down = crossings(part, 0, x)
            for low, high in zip(down[0::2], down[1::2]):
                if low <= y <= high:
                    depth = min(x - west, east - x, y - low, high - y)
                    if depth > best[2]:
                        best = (x, y, depth)
    return best


def place_map(regions, parts, colours, colour, left, right, top, bottom):
    """The page's dot for a longitude and latitude, and the dots a degree. A map whose whole layer is in view is placed
    by its outlines' outermost dots, which are the outermost parts of all regions; one whose view is narrowed to its
    data, by the outermost dots in the ranges' colours, the outermost parts of the regions with sums, leaving out
    parts too small to show their fill once the scale is known. The whole layer is in view when its placing puts the
    regions with sums where the ranges' colours are, within a few dots. The dots a degree across and down agree."""
    def extent(dots):
        if not dots:
            fail("a map shows none of its ranges' colours")
        return (min(x for x, _ in dots), max(x for x, _ in dots) + 1, min(y for _, y in dots),
                max(y for _, y in dots) + 1)

    def degrees(shown):
        return (min(x for p in shown for x, _ in p), max(x for p in shown for x, _ in p),
                min(y for p in shown for _, y in p), max(y for p in shown for _, y in p))

    def fill_shown(across, down):
        return [p for p in parts if (max(x for x, _ in p) - min(x for x, _ in p)) * across >= 3
                and (max(y for _, y in p) - min(y for _, y in p)) * down >= 3] or parts

    area_dots = [(x, y) for y in range(top, bottom) for x in range(left, right)]
    data = extent([dot for dot in area_dots if colour(*dot) in colours])
    x0, x1, y0, y1 = extent([dot for dot in area_dots if colour(*dot) != (255, 255, 255)])
    west, east, south, north = degrees([part for region in regions.values() for part in region])
    across, down = (x1 - x0) / (east - west), (y1 - y0) / (north - south)
    data_west, data_east, data_south, data_north = degrees(fill_shown(across, down))
    placed = (x0 + (data_west - west) * across, x0 + (data_east - west) * across, y0 + (north - data_north) * down,
              y0 + (north - data_south) * down)
    if any(abs(a - b) > 8 for a, b in zip(placed, data)):
        x0, x1, y0, y1 = data
        shown = parts
        for _ in range(3):
            west, east, south, north = degrees(shown)
            across, down = (x1 - x0) / (east - west), (y1 - y0) / (north - south)
            shown = fill_shown(across, down)
    if abs(across - down) > 0.03 * across:
        fail(f"a map is drawn {across:.3f} dots a degree across but {down:.3f} down")
    return lambda lon, lat: (x0 + (lon - west) * across, y0 + (north - lat) * down), across


def ranges_of(sums):
    low, high = min(sums.values()), max(sums.values())
    bounds = [low + (high - low) / RANGES * i for i in range(RANGES)] + [high]
    colours = [tuple(round(a + (b - a) * i / (RANGES - 1)) for a, b in zip(LOW, HIGH)) for i in range(RANGES)]
    return bounds, colours


def range_of(bounds, value):
    return next((i for i in range(RANGES - 1, 0, -1) if value >= bounds[i]), 0)


def legend_decimals(numbers):
    """The decimals that one legend shows all its numbers with: the most that any of them needs, to the hundredth."""
    fractions = [f"{abs(number):.2f}".partition(".")[2] for number in numbers]
    return max((2 if fraction[1] != "0" else 1 if fraction[0] != "0" else 0 for fraction in fractions), default=0)


def number_text(value, decimals):
    return f"{value:,.{decimals}f}"


def picture_of(pdf, page):
    picture = subprocess.run(["pdftoppm", "-r", str(DOTS_PER_INCH), "-f", str(page), "-l", str(page), str(pdf)],
                             capture_output=True, check=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
    width, height, start = int(header.group(1)), int(header.group(2)), header.end()
    return lambda x, y: tuple(picture[start + 3 * (y * width + x):start + 3 * (y * width + x) + 3]), width, height


def check_map(name, sums, members, regions, words, colour, top, bottom):
    """`members` names, for each of the map's regions, the layer's regions that it is made of."""
    bounds, colours = ranges_of(sums)
    # The legend, greatest range first, between its title and the next map.
    title = next((w for w in words if w[4] == "Sales" and w[0] > 200 and top <= w[1] < bottom), None)
    if not title or not any(w[4] == name and abs(w[1] - title[1]) < 1 for w in words):
        fail(f"the legend of the map by {name} has no title")
    legend_left = title[0] - 5
    lines = {}
    for word in words:
        if word[0] >= legend_left and title[3] < word[1] < bottom:
            lines.setdefault(round(word[1]), []).append(word[4])
    texts = [" ".join(line) for _, line in sorted(lines.items())]
    counts = [0] * RANGES
    for value in sums.values():
        counts[range_of(bounds, value)] += 1
    decimals = legend_decimals(bounds)
    wanted = [f"{number_text(bounds[i], decimals)} to {number_text(bounds[i + 1], decimals)} ({counts[i]})"
              for i in range(RANGES - 1, -1, -1)]
    shown = [text for text in texts if " to " in text]
    if shown != wanted:
        fail(f"the legend of the map by {name} reads {shown}; SQL gives {wanted}")

    # The map, left of the legend, shows the colour of each range that holds a region, and of no other.
    right = int(legend_left / DOT) - 2
    rows = range(int(title[1] / DOT), int(bottom / DOT))
    shown = {colour(x, y) for y in rows for x in range(0, right)}
    for index, range_colour in enumerate(colours):
        if (range_colour in shown) != (counts[index] > 0):
            fail(f"the map by {name} {'shows' if range_colour in shown else 'lacks'} the colour {range_colour} of "
                 f"the range {number_text(bounds[index], decimals)} to {number_text(bounds[index + 1], decimals)}, "
                 f"which holds {counts[index]} regions")

    # Each region with a sum, in its range's colour: each of the layer's regions that it is made of.
    if sorted(members) != sorted(sums):
        fail(f"the map by {name} combines the regions of {sorted(members)}, not of {sorted(sums)}")
    missing = sorted(region for made_of in members.values() for region in made_of if region not in regions)
    if missing:
        fail(f"the map by {name} has no region named {missing}")
    parts = [part for made_of in members.values() for region in made_of for part in regions[region]]
    place, across = place_map(regions, parts, set(colours), colour, 0, right, rows.start, rows.stop)
    looked_at = 0
    for combined, value in sorted(sums.items()):
        for region in members[combined]:
            lon, lat, depth = deepest_point(max(regions[region], key=area))
            if depth * across < LOOKED_AT_LEAST:
                continue
            x, y = place(lon, lat)
            wanted = colours[range_of(bounds, value)]
            seen = colour(round(x), round(y))
            if seen != wanted:
                fail(f"the map by {name} draws {region} of {combined} (sum {number_text(value, decimals)}) in {seen} at "
                     f"({round(x)}, {round(y)}); its range's colour is {wanted}")
            looked_at += 1
    looked_for = sum(len(made_of) for made_of in members.values())
    if looked_at < looked_for // 2:
        fail(f"the map by {name} shows only {looked_at} of its {looked_for} regions large enough to be looked at")
    return looked_at, len(sums), {colours[range_of(bounds, value)] for value in sums.values()}


def bitmap_colours(data):
    """The colours of a bitmap file's dots (uncompressed: 8 bits a dot through its colour table, or 24 or 32)."""
    if data[:2] != b"BM":
        fail("an HTML picture is not a bitmap")
    (start,) = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if bits not in (8, 24, 32) or compression not in (0, 3):
        fail(f"an HTML picture has {bits} bits a dot, compression {compression}")
    step = max(bits // 8, 1)
    row = (width * step + 3) & ~3
    dots = [data[start + y * row:start + y * row + width * step] for y in range(abs(height))]
    if bits == 8:
        table = 14 + header
        used = {index for line in dots for index in line}
        return {tuple(data[table + 4 * index + 2 - i] for i in range(3)) for index in used}
    return {tuple(line[at + 2 - i] for i in range(3)) for line in dots for at in range(0, width * step, step)}


def main(folder, layers):
    folder, layers = Path(folder), Path(layers)
    pdf = folder / "maps.pdf"
    check_whole(pdf)
    words_apart = check_words_apart(pdf)
    connection = sqlite3.connect(folder / "sales.db")
    pages = pages_of(pdf)
    checked = []
    for page in sorted({map_[0] for map_ in MAPS}):
        maps = [map_ for map_ in MAPS if map_[0] == page]
        words = pages[page - 1]
        colour, _, height = picture_of(pdf, page)
        # Each map lies between its legend's title ("Sales by ...") and the next one's.
        tops = sorted(w[1] for w in words if w[4] == "Sales" and w[0] > 200)
        if len(tops) != len(maps):
            fail(f"page {page} shows {len(tops)} legends, not {len(maps)}")
        for (_, name, sql, layer, members_sql), top, bottom in zip(maps, tops, tops[1:] + [height * DOT]):
            sums = {region: float(total) for region, total in connection.execute(sql)}
            members = {region: [region] for region in sums}
            if members_sql:
                members = {}
                for combined, region in connection.execute(members_sql):
                    members.setdefault(combined, []).append(region)
            checked.append(check_map(name, sums, members, read_layer(layers / layer), words, colour, top - 10,
                                     bottom - 10))

        # The HTML page of the report saved with its records shows each map as a picture in its ranges' colours.
        html = (folder / "maps_html" / f"page-{page}.html").read_text(encoding="utf-8", errors="replace")
        pictures = [bitmap_colours(base64.b64decode(data)) for data in re.findall(
            r'<img\b[^>]*src="data:image/bmp;base64,([^"]*)"', html, re.IGNORECASE)]
        for (_, name, *_), (_, _, colours) in zip(maps, checked[-len(maps):]):
            shown = next((picture for picture in pictures if colours <= picture), None)
            if shown is None:
                fail(f"no picture of HTML page {page} shows the colours of the ranges of the map by {name}")
            pictures.remove(shown)
    (countries, country_count, _), (states, state_count, _), (in_continents, continent_count, _) = checked
    print(f"The maps agree with the database: the legends and ranges' colours of {country_count} countries, "
          f"{state_count} states and {continent_count} continents, and the colour of {countries} countries, "
          f"{states} states and {in_continents} countries within their continents each; none of the PDF's "
          f"{words_apart} words over another.")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
