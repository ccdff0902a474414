"""Judges a web page that the page translator wrote, apart from the translator's own code.
usage: check_html.py FILE
Prints "well-formed" when every element is closed in the order opened, every attribute is quoted, no text holds a bare
"&" or "<", and nothing can run: no script element, no event attribute, no link or form to a script (pictures may
be data addresses of bitmaps). Otherwise it prints
what is wrong and exits with 1.
"""
from html.parser import HTMLParser
import re
import sys

EMPTY = {"meta", "br", "input", "img", "hr", "link"}
SAFE_SCHEMES = {"http", "https", "mailto", "ftp"}


class Judge(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.open = []
        self.faults = []

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.faults.append("a script element")
        for name, value in attrs:
            if name.startswith("on"):
                self.faults.append(f"an event attribute {name}")
            if value is None:
                self.faults.append(f"<{tag}> has {name} without a value")
            elif name in ("href", "action", "src") and not safe(value) and not picture(tag, name, value):
                self.faults.append(f"<{tag} {name}> leads to {value!r}")
        if tag not in EMPTY:
            self.open.append(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.faults.append(f"</{tag}> closes {self.open[-1] if self.open else 'nothing'}")
        else:
            self.open.pop()

    def handle_data(self, data):
        if "<" in data or ">" in data:
            self.faults.append(f"markup in text: {data[:40]!r}")


def picture(tag, name, value):
    """A picture in the page itself, which cannot run."""
    return tag == "img" and name == "src" and re.match(r"^data:image/(bmp|png|jpeg);base64,[A-Za-z0-9+/=]*$", value)


def safe(address):
    cleaned = re.sub(r"[\x00-\x20\x7f]", "", address).lower()
    match = re.match(r"^([^/?#]*?):", cleaned)
    return match is None or match.group(1) in SAFE_SCHEMES


def main(path):
    text = open(path, encoding="utf-8").read()
    if not text.startswith("<!DOCTYPE html>"):
        print("no doctype")
        return 1
    # Every quoted attribute value and every text: an ampersand starts one of the references that HTML names.
    bare = re.search(r"&(?!(amp|lt|gt|quot|#39);)", text)
    judge = Judge()
    judge.feed(text)
    judge.close()
    faults = judge.faults + ([f"a bare ampersand at {bare.start()}"] if bare else [])
    if judge.open:
        faults.append(f"<{judge.open[-1]}> is never closed")
    for quoted in re.finditer(r"<[a-z]+(\s[^>]*)?>", text):
        for attribute in re.finditer(r"\s([a-z-]+)=([^\"\s>][^\s>]*)", quoted.group(0)):
            faults.append(f"an unquoted attribute {attribute.group(1)}")
    print("\n".join(faults) if faults else "well-formed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
