"""Checks the pages of every chart kind that scripts/charts-example wrote with examples/chart_kinds.vbs.
usage: check_chart_kinds.py FOLDER
chart_kinds.pdf must show the title of each kind that shows the regions by year, chart_kinds_orders.pdf that of each
kind whose values come in sets, each title the kind's name and its number as a script chooses it; qpdf must find
nothing wrong with either PDF, and pdfimages no picture in it: every chart is drawn as shapes and text.
"""
import sys
from pathlib import Path

from check_charts import check_whole, fail, pages_of

KINDS = {
    "chart_kinds.pdf": {
        0: "Bars side by side", 1: "Stacked bars", 2: "Percent bars", 3: "Bars side by side, 3D look",
        4: "Stacked bars, 3D look", 5: "Percent bars, 3D look", 10: "Lines", 11: "Stacked lines", 12: "Percent lines",
        13: "Lines with markers", 14: "Stacked lines with markers", 15: "Percent lines with markers",
        21: "Stacked areas", 22: "Percent areas", 24: "Stacked areas, 3D look", 25: "Percent areas, 3D look",
        30: "Pie", 31: "Pie, 3D look", 32: "Pies", 33: "Proportional pies", 40: "Doughnut", 41: "Doughnuts",
        42: "Proportional doughnuts", 50: "3D risers", 51: "3D pyramids", 52: "3D octagons", 53: "3D cut corners",
        60: "3D surface", 61: "3D surface with sides", 62: "3D honeycomb surface", 80: "Radar", 81: "Stacked radar",
    },
    "chart_kinds_orders.pdf": {
        70: "XY scatter", 90: "Bubbles", 100: "High-low", 104: "High-low-open-close",
    },
}


def main(folder):
    for name, kinds in KINDS.items():
        pdf = Path(folder) / name
        check_whole(pdf)
        # Each page's words in reading order, one space apart, so that a title stands as one run of words.
        text = " ".join(" ".join(word[4] for word in page) for page in pages_of(pdf))
        missing = [f"{title} ({kind})" for kind, title in kinds.items() if f" {title} ({kind}) " not in f" {text} "]
        if missing:
            fail(f"{name} does not show the titles {missing}")
        print(f"{name}: the {len(kinds)} kinds' titles, no picture")


if __name__ == "__main__":
    main(sys.argv[1])
