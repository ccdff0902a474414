"""Reads back what the engine wrote: the case's log, its rows, and its pages in every format, as lines of a marker
and cells, so that judge.py's lines can be set beside them."""

import csv
import functools
import re
import subprocess
from fractions import Fraction

MARKER = re.compile(r"^@(PH|PF|GH\d|GF\d|DF|D|E|RF|SD|SRF)\b")


def read_log(folder):
    path = folder / "log.txt"
    if not path.exists():
        return []
    raw = path.read_bytes()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else raw.decode("utf-8", "replace")
    return [line.strip() for line in text.splitlines() if line.strip()]


def read_rows(path):
    raw = path.read_bytes()
    lines = raw.decode("utf-16").splitlines()
    count = int(lines[0].split()[1])
    rows = []
    if lines[-1].startswith("more "):
        # Rows asked for in two parts: the count of the first part heads them, that of the second ends them.
        count += int(lines[-1].split()[1])
        lines = lines[:-1]
    for line in lines[1:count + 1]:
        rows.append([number_cell(cell) for cell in line.split("\t")])
    return count, rows


def number_cell(cell):
    if cell.startswith("N:"):
        try:
            return ("N", Fraction(cell[2:]).limit_denominator(1000))
        except ValueError:
            return cell
    return cell


def section_lines(text):
    """Lines that begin with a marker, split at the bars; blanks gathered as a page shows them. A form feed gives a
    page of its own."""
    pages, lines = [], []
    for raw in text.replace("\r", "").split("\n"):
        while "\f" in raw:
            before, raw = raw.split("\f", 1)
            if before.strip():
                lines.append(before)
            pages.append(lines)
            lines = []
        lines.append(raw)
    pages.append(lines)
    result = []
    for number, page in enumerate(pages, 1):
        for line in page:
            line = " ".join(line.split())
            match = MARKER.match(line)
            if match:
                cells = [" ".join(c.split()) for c in line[match.end():].split("|")[1:]]
                result.append((match.group(1), cells, number))
    return result, len([p for p in pages if any(l.strip() for l in p)])


# A case is judged more than once where known faults are computed again; its files are read once. A file is known by
# what it is, not by its name alone: the cases that --reduce tries one after another write theirs in one folder.
def file_identity(path):
    status = path.stat()
    return path, status.st_ino, status.st_mtime_ns, status.st_size


def read_text(path):
    return read_text_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_text_once(identity):
    return section_lines(identity[0].read_text(encoding="utf-8", errors="replace"))


def read_pdf(path):
    return read_pdf_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_pdf_once(identity):
    path = identity[0]
    text = subprocess.run(["pdftotext", "-layout", "-enc", "UTF-8", str(path), "-"], check=True,
                          capture_output=True).stdout.decode("utf-8", "replace")
    info = subprocess.run(["pdfinfo", str(path)], check=True, capture_output=True).stdout.decode()
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    lines, _ = section_lines(text)
    return lines, pages


def read_csv(path):
    text = path.read_bytes().decode("utf-8-sig", "replace")
    return list(csv.reader(text.splitlines()))


WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>')


def read_pdf_markers(path):
    """The markers that begin the PDF's lines, each with its left edge in points, page by page from the top."""
    return read_pdf_markers_once(file_identity(path))


@functools.lru_cache(maxsize=64)
def read_pdf_markers_once(identity):
    path = identity[0]
    text = subprocess.run(["pdftotext", "-bbox", "-enc", "UTF-8", str(path), "-"], check=True,
                          capture_output=True).stdout.decode("utf-8", "replace")
    markers = []
    for page in text.split("<page ")[1:]:
        words = [(float(y), float(x), word) for x, y, word in WORD.findall(page)]
        for y, x, word in sorted(words):
            match = MARKER.match(word)
            if match and match.end() == len(word):
                markers.append((match.group(1), x))
    return markers
