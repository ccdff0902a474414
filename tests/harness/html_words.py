"""Reads back where a browser lays out the words of a page of the HTML export, apart from the exporter's own code.
usage: html_words.py PAGE.html OUT.txt
Headless Chromium lays out a copy of the page with a script of this judge's own appended, which measures every word
of every page box (class zt-page) with a range of the browser's layout. OUT.txt gets a line "page N" for each box and
"WORD<TAB>LEFT<TAB>TOP<TAB>RIGHT<TAB>BOTTOM" for each of its words, in points from the box's corner, as pdftotext
-bbox gives the words of a PDF's page.
"""
import html
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

MEASURE = """<script>
const lines = [];
document.querySelectorAll('.zt-page').forEach((box, index) => {
  const corner = box.getBoundingClientRect();
  lines.push('page ' + (index + 1));
  const walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    for (const word of node.textContent.matchAll(/\\S+/g)) {
      const range = document.createRange();
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      const place = range.getBoundingClientRect();
      if (place.width === 0) continue;
      const points = v => (v * 0.75).toFixed(2);
      lines.push([word[0], points(place.left - corner.left), points(place.top - corner.top),
                  points(place.right - corner.left), points(place.bottom - corner.top)].join('\\t'));
    }
  }
});
const out = document.createElement('pre');
out.id = 'zt-words';
out.textContent = lines.join('\\n');
document.body.appendChild(out);
</script>"""


def browser_environment():
    """The machine's own fonts, through which Arial is Liberation Sans as in Wine: Wine's own font settings, which
    this process may inherit, leave the browser without a font to measure by."""
    environment = dict(os.environ)
    environment.pop("FONTCONFIG_FILE", None)
    return environment


def main(page, target):
    text = Path(page).read_text(encoding="utf-8")
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / "measured.html"
        copy.write_text(text.replace("</body>", MEASURE + "</body>"), encoding="utf-8")
        dom = subprocess.run(["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars", "--font-render-hinting=none",
                              f"--user-data-dir={folder}/profile", "--window-size=816,1056", "--dump-dom",
                              copy.as_uri()], capture_output=True, text=True, timeout=120, env=browser_environment()).stdout
    found = re.search(r'<pre id="zt-words">(.*?)</pre>', dom, re.S)
    if not found:
        print("The browser laid out no page.", file=sys.stderr)
        return 1
    Path(target).write_text(html.unescape(found.group(1)) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
