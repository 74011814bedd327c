#!/usr/bin/env python3
"""Compares two dumps of a Jet file (the JSON form of README.md here) and
prints the first differences:

    compare.py A.json B.json [--mdbtools]

Exit code 0 when they agree, 1 when not. Floating-point values compare as
numbers. With --mdbtools, B comes from mdbtools-dump.py, and mdbtools' own
limits apply: NULL and "" are taken alike; texts of 16 KiB (UTF-8) or more
are not compared (mdb-export cuts them); a character outside the BMP reads
as "??" (its two UTF-16 units, which iconv's UCS-2 refuses); dates compare
to the second, and only from 1899-12-30 to day 1e6 (mdb-export prints no
other); singles and doubles compare to the 8 and 16 digits mdb-export prints.
"""
import json
import math
import re
import sys

SHOWN = 20
MDBTOOLS_TEXT_LIMIT = 16 * 1024
MDBTOOLS_NO_DATE = "a date mdbtools does not print"
ASTRAL = re.compile("[\U00010000-\U0010FFFF]")


def show(v):
    text = json.dumps(v, ensure_ascii=False)
    return text if len(text) <= 80 else f"{text[:60]}… ({len(v)} characters)"


def first_difference(a, b):
    i = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return f" (first difference at character {i}: {show(a[i:i + 10])} vs {show(b[i:i + 10])})"


def seconds(iso):
    match = re.fullmatch(r"([+-]?\d+)-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.(\d\d\d)Z", iso)
    if not match:
        return None
    y, mo, d, h, mi, s, ms = map(int, match.groups())
    # Days from a fixed point, by the proleptic Gregorian calendar.
    a = (14 - mo) // 12
    yy, mm = y + 4800 - a, mo + 12 * a - 3
    day = d + (153 * mm + 2) // 5 + 365 * yy + yy // 4 - yy // 100 + yy // 400
    return day * 86400 + h * 3600 + mi * 60 + s + ms / 1000


def same(kind, a, b, mdbtools):
    """None when the values agree (or cannot be compared), else a note."""
    if mdbtools and kind in ("text", "memo"):
        if any(isinstance(v, str) and len(v.encode("utf-8")) >= MDBTOOLS_TEXT_LIMIT for v in (a, b)):
            return None
        a, b = ASTRAL.sub("??", a or ""), b or ""
    if a is None or b is None:
        return None if a is b else ""
    if kind in ("single", "double") and not isinstance(a, str) and not isinstance(b, str):
        tolerance = (1e-7 if kind == "single" else 1e-15) if mdbtools else 0
        return None if a == b or math.isclose(a, b, rel_tol=tolerance) else ""
    if mdbtools and kind == "datetime":
        x, y = seconds(a), seconds(b)
        if b == MDBTOOLS_NO_DATE and x is not None:
            day_zero, day_1e6 = seconds("1899-12-30T00:00:00.000Z"), seconds("4637-11-26T00:00:00.000Z")
            return None if not day_zero <= x <= day_1e6 else " (mdbtools prints no date for it)"
        return None if x is not None and y is not None and abs(x - y) < 1 else ""
    if a == b and type(a) is type(b):
        return None
    return first_difference(a, b) if isinstance(a, str) and isinstance(b, str) else ""


def compare(a, b, mdbtools):
    differences = []
    names_a = [t["name"] for t in a["tables"]]
    names_b = [t["name"] for t in b["tables"]]
    if names_a != names_b:
        differences.append(f"tables: {names_a} vs {names_b}")
    tables_b = {t["name"]: t for t in b["tables"]}
    for ta in a["tables"]:
        tb = tables_b.get(ta["name"])
        if tb is None:
            continue
        name = ta["name"]
        if ta["columns"] != tb["columns"]:
            differences.append(f"table {name}: columns {ta['columns']} vs {tb['columns']}")
            continue
        if len(ta["rows"]) != len(tb["rows"]):
            differences.append(f"table {name}: {len(ta['rows'])} rows vs {len(tb['rows'])}")
        for r, (ra, rb) in enumerate(zip(ta["rows"], tb["rows"]), 1):
            for column, x, y in zip(ta["columns"], ra, rb):
                note = same(column["type"], x, y, mdbtools)
                if note is not None:
                    differences.append(f"table {name}, row {r}, column {column['name']}: "
                                       f"{show(x)} vs {show(y)}{note}")
    return differences


def main(argv):
    mdbtools = "--mdbtools" in argv
    files = [arg for arg in argv if arg != "--mdbtools"]
    if len(files) != 2:
        print("usage: compare.py A.json B.json [--mdbtools]", file=sys.stderr)
        return 2
    with open(files[0], encoding="utf-8") as fa, open(files[1], encoding="utf-8") as fb:
        differences = compare(json.load(fa), json.load(fb), mdbtools)
    for line in differences[:SHOWN]:
        print(line)
    if len(differences) > SHOWN:
        print(f"... and {len(differences) - SHOWN} more differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
