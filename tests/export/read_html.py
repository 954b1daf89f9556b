#!/usr/bin/env python3
"""Parses a web page with Python's own parser and prints, as JSON, every element in document order
with its tag, attributes and the text directly inside it, so a test can see which markup the page
holds and which texts it shows."""
import json
import sys
from html.parser import HTMLParser


class Collector(HTMLParser):
    VOID = {"meta", "br", "img", "link", "hr", "input"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.open = []

    def handle_starttag(self, tag, attrs):
        element = {"tag": tag, "attrs": dict(attrs), "text": ""}
        self.elements.append(element)
        if tag not in self.VOID:
            self.open.append(element)

    def handle_endtag(self, tag):
        if self.open and self.open[-1]["tag"] == tag:
            self.open.pop()
        else:
            raise SystemExit("unbalanced </%s>" % tag)

    def handle_data(self, data):
        if self.open:
            self.open[-1]["text"] += data


with open(sys.argv[1], encoding="utf-8") as f:
    parser = Collector()
    parser.feed(f.read())
    parser.close()
if parser.open:
    raise SystemExit("unclosed <%s>" % parser.open[-1]["tag"])
json.dump(parser.elements, sys.stdout)
