#!/usr/bin/env python3
"""The Jet readers agree: every fixture that jetfixtures writes, and the Jet
4.0 files made by Access in tests/data/jet, read the same through the npm
package mdb-reader and through mdbtools' mdb-export (and through the
program's own jetdump, when it is given); and mdb-reader reads in each
fixture the tables that jetfixtures wrote (NAME.expected.json).

    agreement.py --jetfixtures PROGRAM --access-files FOLDER --scratch FOLDER [--jetdump PROGRAM]

Exit code 0 when all agree, 1 when not, 77 (skipped) when node or mdbtools is
missing. Besides the tables, it checks what the fixtures are for: the
database password where Access keeps it, a table on more than 512 data pages
with the usage map that needs, memo values on long-value pages, deleted
rows; and that jetdump refuses a wrong password and the Jet 3 and ACE files.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare  # noqa: E402

# The Access-made files: Jet 4.0 ones with their passwords, and files of
# other formats that the program refuses.
ACCESS_FILES = {"V2000_types.mdb": "", "V2000_no-password.mdb": "", "V2000_with-password.mdb": "password"}
OTHER_FORMATS = ["V1997_no-password.mdb", "V2010_with-password.accdb"]
PAGE = 4096


def rc4(key, data):
    s, j = list(range(256)), 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out, i, j = bytearray(), 0, 0
    for byte in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(byte ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def stored_password(data):
    """The password of page 0: RC4 over 0x18..0x97 with the key C7 DA 39 6B,
    then 40 bytes at 0x42 masked with the int32 of the creation date's whole
    part (the double at 0x72)."""
    header = data[:0x18] + rc4(bytes([0xC7, 0xDA, 0x39, 0x6B]), data[0x18:0x98])
    mask = struct.pack("<i", int(struct.unpack_from("<d", header, 0x72)[0] // 1))
    raw = bytes(b ^ mask[i % 4] for i, b in enumerate(header[0x42:0x42 + 40]))
    return raw.decode("utf-16-le").split("\0")[0]


def page_facts(data):
    """What the pages hold: per table definition page, the number of data
    pages it owns and its usage map's type; the long-value pages; the rows
    flagged deleted."""
    pages = [data[i:i + PAGE] for i in range(0, len(data), PAGE)]
    owned, long_values, deleted = {}, 0, 0
    for page in pages[1:]:
        if page[0] != 1:
            continue
        if page[4:8] == b"LVAL":
            long_values += 1
        owner = struct.unpack_from("<I", page, 4)[0]
        owned[owner] = owned.get(owner, 0) + 1
        count = struct.unpack_from("<H", page, 12)[0]
        deleted += sum(struct.unpack_from("<H", page, 14 + 2 * i)[0] & 0xC000 == 0xC000 for i in range(count))
    maps = {}
    for number, page in enumerate(pages):
        if page[0] == 2 and number in owned:
            pointer = struct.unpack_from("<I", page, 55)[0]
            row_page = pages[pointer >> 8]
            start = struct.unpack_from("<H", row_page, 14 + 2 * (pointer & 0xFF))[0] & 0x1FFF
            maps[number] = (owned[number], row_page[start])
    return {"tables": maps, "long_value_pages": long_values, "deleted_rows": deleted}


class Run:
    def __init__(self, scratch, jetdump):
        self.scratch, self.jetdump, self.failures = scratch, jetdump, []

    def fail(self, what, lines):
        self.failures.append(what)
        print(f"FAIL {what}")
        for line in lines:
            print(f"    {line}")

    def dump(self, command, out):
        result = subprocess.run(command, capture_output=True, env=dict(os.environ, TZ="UTC"))
        if result.returncode != 0:
            return result.stderr.decode("utf-8", "replace").strip() or f"exit code {result.returncode}"
        with open(out, "wb") as f:
            f.write(result.stdout)
        return None

    def differences(self, a, b, mdbtools):
        with open(a, encoding="utf-8") as fa, open(b, encoding="utf-8") as fb:
            return compare.compare(json.load(fa), json.load(fb), mdbtools)

    def check(self, path, password, expected=None):
        """The number of rows and the page facts when the readers agree."""
        name = os.path.basename(path)
        failures = len(self.failures)
        base = os.path.join(self.scratch, name)
        with open(path, "rb") as f:
            data = f.read()
        if stored_password(data) != password:
            self.fail(f"{name}: header", [f"password {stored_password(data)!r}, expected {password!r}"])
        read = subprocess.run(["node", os.path.join(HERE, "mdbreader-dump.mjs"), path, "--print-password"],
                              capture_output=True, text=True)
        if read.stdout.rstrip("\n") != password:
            self.fail(f"{name}: mdb-reader's password", [repr(read.stdout), read.stderr])
        readers = {
            "mdb-reader": ["node", os.path.join(HERE, "mdbreader-dump.mjs"), path, "--password", password],
            "mdbtools": [sys.executable, os.path.join(HERE, "mdbtools-dump.py"), path],
        }
        if self.jetdump:
            readers["jetdump"] = [self.jetdump] + (["--password", password] if password else []) + [path]
        for reader, command in readers.items():
            error = self.dump(command, f"{base}.{reader}.json")
            if error:
                self.fail(f"{name}: {reader}", [error])
                return None
        reference = f"{base}.mdb-reader.json"
        if expected:
            lines = self.differences(expected, reference, False)
            if lines:
                self.fail(f"{name}: mdb-reader does not read what was written", lines[:compare.SHOWN])
        for reader in readers:
            if reader != "mdb-reader":
                lines = self.differences(reference, f"{base}.{reader}.json", reader == "mdbtools")
                if lines:
                    self.fail(f"{name}: mdb-reader and {reader} differ", lines[:compare.SHOWN])
        if self.jetdump and password:
            wrong = subprocess.run([self.jetdump, "--password", password + "x", path], capture_output=True)
            if wrong.returncode != 1 or not wrong.stderr.strip():
                self.fail(f"{name}: jetdump with a wrong password", [f"exit code {wrong.returncode}"])
        with open(reference, encoding="utf-8") as f:
            tables = json.load(f)["tables"]
        return (sum(len(t["rows"]) for t in tables), page_facts(data)) if len(self.failures) == failures else None

    def refused(self, path):
        name = os.path.basename(path)
        result = subprocess.run([self.jetdump, path], capture_output=True)
        if result.returncode != 1 or not result.stderr.strip():
            self.fail(f"{name}: jetdump should refuse it", [f"exit code {result.returncode}"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jetfixtures", required=True)
    parser.add_argument("--access-files", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--jetdump")
    args = parser.parse_args()

    missing = [tool for tool in ("node", "mdb-tables", "mdb-schema", "mdb-export") if not shutil.which(tool)]
    if missing:
        print(f"skipped: {', '.join(missing)} not found (scripts/setup installs nodejs and mdbtools)")
        return 77
    if not os.path.isdir(os.path.join(HERE, "node_modules", "mdb-reader")):
        print("tests/jet/node_modules/mdb-reader is missing: run scripts/setup (npm ci in tests/jet)")
        return 1

    shutil.rmtree(args.scratch, ignore_errors=True)
    fixtures = os.path.join(args.scratch, "fixtures")
    subprocess.run([args.jetfixtures, fixtures], check=True)
    with open(os.path.join(fixtures, "fixtures.json"), encoding="utf-8") as f:
        files = [(os.path.join(fixtures, e["file"]), e["password"],
                  os.path.join(fixtures, e["file"].replace(".mdb", ".expected.json")))
                 for e in json.load(f)["fixtures"]]
    files += [(os.path.join(args.access_files, name), password, None) for name, password in ACCESS_FILES.items()]

    run = Run(args.scratch, args.jetdump)
    facts = {}
    for path, password, expected in files:
        checked = run.check(path, password, expected)
        if checked:
            rows, facts[os.path.basename(path)] = checked
            print(f"ok   {os.path.basename(path)}: {rows} rows agree")
    if args.jetdump:
        for name in OTHER_FORMATS:
            run.refused(os.path.join(args.access_files, name))

    # The fixtures hold what they are written for.
    expectations = {
        "many-pages.mdb": ("a table on more than 512 data pages, with a usage map of type 1",
                           lambda f: any(n > 512 and kind == 1 for n, kind in f["tables"].values())),
        "memo-by-length.mdb": ("long-value pages", lambda f: f["long_value_pages"] >= 3),
        "memo-chained.mdb": ("long-value pages", lambda f: f["long_value_pages"] >= 3),
        "deleted-rows.mdb": ("deleted rows", lambda f: f["deleted_rows"] > 0),
        "deleted-pages.mdb": ("deleted rows", lambda f: f["deleted_rows"] > 0),
    }
    for name, (what, holds) in expectations.items():
        if name not in facts or not holds(facts[name]):
            run.fail(f"{name}: should hold {what}", [json.dumps(facts.get(name))])

    if run.failures:
        print(f"{len(run.failures)} failures")
        return 1
    print(f"all {len(files)} files agree" + (" (mdb-reader, mdbtools, jetdump)" if args.jetdump else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
