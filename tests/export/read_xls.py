#!/usr/bin/env python3
"""Reads a workbook with xlrd and prints what a spreadsheet sees, as JSON: per sheet its name and
cells (row, column, type name, value, and for dates the date tuple; the font's italic and bold
flags; the number format), and every warning xlrd gave."""
import io
import json
import sys

import xlrd

log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], logfile=log, formatting_info=True)
types = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_DATE: "date",
         xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_BLANK: "blank"}
sheets = []
for sheet in book.sheets():
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            item = {"row": r, "col": c, "type": types.get(cell.ctype, str(cell.ctype)), "value": cell.value,
                    "italic": bool(font.italic), "bold": bool(font.bold),
                    "format": book.format_map[xf.format_key].format_str}
            if cell.ctype == xlrd.XL_CELL_DATE:
                item["date"] = list(xlrd.xldate_as_tuple(cell.value, book.datemode))
            cells.append(item)
    sheets.append({"name": sheet.name, "cells": cells})
json.dump({"sheets": sheets, "log": log.getvalue()}, sys.stdout)
