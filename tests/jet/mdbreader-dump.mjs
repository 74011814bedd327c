// Prints a Jet file's user tables through the npm package mdb-reader, in the
// JSON form that compare.py compares (see README.md here):
//
//   node mdbreader-dump.mjs FILE [--password P]
//   node mdbreader-dump.mjs FILE --print-password
//
// The second form prints the database password that the file's header holds
// (an empty line for none), as mdb-reader decodes it.
import MDBReader from "mdb-reader";
import { readFileSync } from "node:fs";

const args = process.argv.slice(2);
let file = null;
let password;
let printPassword = false;
for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--password" && i + 1 < args.length) password = args[++i];
    else if (args[i] === "--print-password") printPassword = true;
    else if (file === null) file = args[i];
    else {
        console.error(`unexpected argument: ${args[i]}`);
        process.exit(2);
    }
}
if (file === null) {
    console.error("usage: mdbreader-dump.mjs FILE [--password P | --print-password]");
    process.exit(2);
}

const reader = new MDBReader(readFileSync(file), { password });
if (printPassword) {
    console.log(reader.getPassword() ?? "");
    process.exit(0);
}

const types = {
    boolean: "boolean", byte: "byte", integer: "integer", long: "long",
    currency: "currency", float: "single", double: "double",
    datetime: "datetime", text: "text", memo: "memo",
};

function value(type, v) {
    if (v === null || v === undefined || type === "other") return null;
    switch (type) {
    case "currency": {
        // mdb-reader gives the exact decimal text; always four decimals.
        const [whole, fraction = ""] = String(v).split(".");
        return `${whole}.${fraction.padEnd(4, "0")}`;
    }
    case "single":
    case "double":
        return Number.isFinite(v) ? v : String(v); // NaN and infinities have no JSON number
    case "datetime":
        return Number.isNaN(v.getTime()) ? "invalid" : v.toISOString();
    default:
        return v;
    }
}

const tables = reader.getTableNames()
    .filter((name) => !name.startsWith("MSys"))
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0))
    .map((name) => {
        const table = reader.getTable(name);
        const columns = table.getColumns().map((c) => ({ name: c.name, type: types[c.type] ?? "other" }));
        const rows = table.getData().map((row) => columns.map((c) => value(c.type, row[c.name])));
        return { name, columns, rows };
    });

// One row a line, so that a person can read and diff a dump.
const lines = ['{"tables":['];
tables.forEach((t, ti) => {
    lines.push(`{"name":${JSON.stringify(t.name)},"columns":${JSON.stringify(t.columns)},"rows":[`);
    t.rows.forEach((r, ri) => lines.push(JSON.stringify(r) + (ri + 1 < t.rows.length ? "," : "")));
    lines.push("]}" + (ti + 1 < tables.length ? "," : ""));
});
lines.push("]}");
process.stdout.write(lines.join("\n") + "\n");
