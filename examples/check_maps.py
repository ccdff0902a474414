"""Judges the maps of examples/maps.vbs by SQL: in out/maps.pdf, the world map of the shipments' sums by country and
the map of the United States by state, each in five equal ranges from the least sum to the greatest.
usage: check_maps.py FOLDER   (the folder holds sales.db, maps.pdf and maps_html/)

Each legend must list SQL's ranges, greatest first, each with the number of regions whose sum falls in it, and each
map, drawn at 100 dots an inch, must show the colour of every range that holds a region and of no other. The HTML page
shows both maps as pictures.
"""
import re
import sqlite3
import subprocess
import sys
from pathlib import Path

from check_charts import check_whole, fail, pages_of

RANGES = 5
LOW, HIGH = (255, 240, 160), (120, 0, 40)
DOTS_PER_INCH = 100
DOT = 72 / DOTS_PER_INCH
MAPS = [
    # The last word of the legend's title, the SQL of the regions' sums.
    ("country", "SELECT Country, sum(Amount) FROM Shipments GROUP BY Country"),
    ("state", "SELECT State, sum(Amount) FROM Shipments WHERE State IS NOT NULL GROUP BY State"),
]


def ranges_of(sums):
    low, high = min(sums.values()), max(sums.values())
    bounds = [low + (high - low) / RANGES * i for i in range(RANGES)] + [high]
    colours = [tuple(round(a + (b - a) * i / (RANGES - 1)) for a, b in zip(LOW, HIGH)) for i in range(RANGES)]
    return bounds, colours


def range_of(bounds, value):
    return next((i for i in range(RANGES - 1, 0, -1) if value >= bounds[i]), 0)


def number_text(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    whole, _, fraction = text.partition(".")
    whole = f"{int(whole):,}"
    return whole + ("." + fraction if fraction else "")


def picture_of(pdf):
    picture = subprocess.run(["pdftoppm", "-r", str(DOTS_PER_INCH), "-f", "1", "-l", "1", str(pdf)],
                             capture_output=True, check=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", picture)
    width, height, start = int(header.group(1)), int(header.group(2)), header.end()
    return lambda x, y: tuple(picture[start + 3 * (y * width + x):start + 3 * (y * width + x) + 3]), width, height


def check_map(name, sums, words, colour, top, bottom):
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
    wanted = [f"{number_text(bounds[i])} to {number_text(bounds[i + 1])} ({counts[i]})"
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
                 f"the range {number_text(bounds[index])} to {number_text(bounds[index + 1])}, which holds "
                 f"{counts[index]} regions")
    return len(sums)


def main(folder):
    folder = Path(folder)
    pdf = folder / "maps.pdf"
    check_whole(pdf)
    connection = sqlite3.connect(folder / "sales.db")
    words = pages_of(pdf)[0]
    colour, _, height = picture_of(pdf)
    # Each map lies between its legend's title ("Sales by ...") and the next one's.
    tops = sorted(w[1] for w in words if w[4] == "Sales" and w[0] > 200)
    if len(tops) != 2:
        fail(f"the page shows {len(tops)} legends, not 2")
    checked = []
    for (name, sql), top, bottom in zip(MAPS, tops, tops[1:] + [height * DOT]):
        sums = {region: float(total) for region, total in connection.execute(sql)}
        checked.append(check_map(name, sums, words, colour, top - 10, bottom - 10))

    # The HTML page of the report saved with its records shows both maps as pictures.
    html = (folder / "maps_html" / "page-1.html").read_text(encoding="utf-8", errors="replace")
    pictures = re.findall(r"<img\b[^>]*>", html, re.IGNORECASE)
    if len(pictures) < 2:
        fail(f"the HTML page shows {len(pictures)} pictures, not the 2 maps")
    print(f"The maps agree with the database: the legends and colours of {checked[0]} countries' and {checked[1]} "
          "states' ranges.")


if __name__ == "__main__":
    main(sys.argv[1])
