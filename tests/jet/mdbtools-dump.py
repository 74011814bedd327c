#!/usr/bin/env python3
"""Prints a Jet file's user tables through Debian's mdbtools (mdb-tables,
mdb-schema, mdb-export) in the JSON form that compare.py compares (see
README.md here):

    mdbtools-dump.py FILE

mdb-export prints a CSV text that cannot tell NULL from "" and cuts texts at
16 KiB; compare.py --mdbtools allows for both. Everything else is turned
into the common form here, from what mdb-export prints with the options below.
mdb-export prints no date before 1899-12-30 or after about the year 4637
(days 0 to 1e6): it prints 1900-01-00 for them, which comes out here as
OUT_OF_RANGE.
"""
import csv
import datetime
import io
import json
import math
import re
import subprocess
import sys

DATE_FORMAT = "%Y-%m-%d %H:%M:%S"
OUT_OF_RANGE = "a date mdbtools does not print"
TYPES = {
    "Boolean": "boolean", "Byte": "byte", "Integer": "integer", "Long Integer": "long",
    "Currency": "currency", "Single": "single", "Double": "double", "DateTime": "datetime",
}


def run(*args):
    return subprocess.run(args, check=True, capture_output=True).stdout.decode("utf-8")


def columns(path, table):
    schema = run("mdb-schema", "-T", table, "--no-indexes", "--no-relations", "--no-not-null",
                 "--no-default-values", "--no-comments", path, "access")
    found = []
    for match in re.finditer(r"^\t\[(.*)\]\t+(.*?),? *$", schema, re.M):
        kind = re.sub(r" NOT NULL$", "", match.group(2))
        if kind.startswith("Text ("):
            kind = "text"
        elif kind.startswith("Memo/Hyperlink"):
            kind = "memo"
        else:
            kind = TYPES.get(kind, "other")
        found.append({"name": match.group(1), "type": kind})
    return found


def iso_date(text):
    if text == "1900-01-00 00:00:00":
        return OUT_OF_RANGE
    match = re.fullmatch(r"(\d+)-(\d+)-(\d+) (\d+):(\d+):(\d+)", text)
    if not match:
        return "unreadable: " + text
    return datetime.datetime(*map(int, match.groups())).strftime("%Y-%m-%dT%H:%M:%S") + ".000Z"


def real(field):
    """A single or a double; mdb-export prints them to 8 and 16 digits, which
    puts the largest double just past it."""
    number = float(field)
    return math.copysign(sys.float_info.max, number) if math.isinf(number) and "inf" not in field else number


def value(kind, field):
    if field == "" or kind == "other":
        return None
    if kind == "boolean":
        return field == "1"
    if kind in ("byte", "integer", "long"):
        return int(field)
    if kind in ("single", "double"):
        return real(field)
    if kind == "datetime":
        return iso_date(field)
    return field


def dump(path):
    tables = []
    for name in sorted(n for n in run("mdb-tables", "-1", path).splitlines() if n and not n.startswith("MSys")):
        cols = columns(path, name)
        text = run("mdb-export", "-H", "-D", DATE_FORMAT, "-T", DATE_FORMAT, "-b", "strip", path, name)
        rows = []
        for record in csv.reader(io.StringIO(text, newline="")):
            if len(record) != len(cols):
                raise SystemExit(f"{path}: {name}: {len(record)} fields for {len(cols)} columns")
            rows.append([value(c["type"], f) for c, f in zip(cols, record)])
        tables.append({"name": name, "columns": cols, "rows": rows})
    return {"tables": tables}


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit("usage: mdbtools-dump.py FILE")
    json.dump(dump(sys.argv[1]), sys.stdout, ensure_ascii=False)
    sys.stdout.write("\n")
