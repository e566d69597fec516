"""terra-batch's CSV and JSON Lines read back with Python's own csv and json
modules: the same rows, columns and numbers in both, an empty CSV field where
JSON has null, and every field of the console table is the number read back
as a single-precision value, rounded half up to the console's decimals. Every
output, standard error too, is strict UTF-8 without control characters (JSON
escapes them), whatever bytes the identifiers hold.

Run with Debian's interpreter: /usr/bin/python3 parse_back.py path/to/terra-batch
"""

import csv
import decimal
import io
import json
import struct
import subprocess
import sys

CASES = """id,freq,pol,ground,sigma,eps,h_lower,h_upper,d_min,d_step,d_max
sea at 1 MHz,1,v,sea,,,0,10,1,1,100
"dry, far",30,h,dry,,,0,0,1000,1000,10000
near equal,30,1,,5,70,1000,1000.01,15,5,25
"a ""quoted"" id",0.1,2,,0.001,4,100,3000,10,50,2000
,3,vertical,ice-10c,,,0,20000,1,3,300
"""

NUMBERS = ("d_km", "e_dbu", "tx_loss_db", "fs_loss_db", "db_atten", "w_re", "w_im",
           "freq", "erp", "k", "sigma", "eps", "h_lower", "h_upper")
# The console's columns: distance F9.2, field strength F8.1,
# transmission loss F6.1, free-space loss F7.2.
TABLE_COLUMNS = (("d_km", 2), ("e_dbu", 1), ("tx_loss_db", 1), ("fs_loss_db", 2))


def run(program, *arguments):
    result = subprocess.run([program, "-", *arguments], input=CASES.encode(), capture_output=True, check=False)
    if result.returncode != 0:
        sys.exit(f"terra-batch {' '.join(arguments)} ended with {result.returncode}: {result.stderr.decode()}")
    return result.stdout.decode()


def single(text):
    """The single-precision value that a number's text reads back to, exactly."""
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def console_field(text, decimals):
    """The console's Fw.d text of a number: half up from its exact binary
    value, no 0 before the point, and no sign on a value below the first
    decimal. (The values here have fewer than the console's seven
    significant digits.)"""
    exact = decimal.Decimal(single(text))
    unit = decimal.Decimal(1).scaleb(-decimals)
    if abs(exact) < unit:
        return "." + "0" * decimals
    shown = f"{exact.quantize(unit, rounding=decimal.ROUND_HALF_UP):f}"
    return shown.replace("0.", ".", 1) if shown.lstrip("-").startswith("0.") else shown


# Identifiers that no output may write as given: ill-formed UTF-8 (replaced by
# U+FFFD), control characters and NUL (escaped in JSON, U+FFFD elsewhere), a
# character across the table's 20-byte field, and quoted blanks, which stay.
ODD_IDS = (b'"\x00nul"', b"tab\there", b"bad\xff\xc3", b'"  spaced  "', b"del\x7f", b"c1\xc2\x85",
           b"cr\rin", b"abcdefghijklmnopqrs\xc3\xa9z", b'"q""uote, comma"')
ODD_CASES = b"id,freq,d_min,d_step,d_max\n" + b"".join(i + b",1,10,10,20\n" for i in ODD_IDS)


def given_id(raw):
    """An identifier as the case file gives it: unquoted, ill-formed UTF-8 replaced."""
    text = raw.decode("utf-8", errors="replace")
    return text[1:-1].replace('""', '"') if text.startswith('"') else text


def visible(text):
    """The text with each control character (C0, DEL, C1) as U+FFFD."""
    return "".join("\ufffd" if ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f else c for c in text)


def strict_text(data, what):
    """Output bytes as UTF-8, strictly, holding no control character but the line feed."""
    text = data.decode("utf-8", errors="strict")
    controls = {c for c in text if c != "\n" and visible(c) != c}
    assert not controls, (what, controls)
    return text


def odd_identifiers(program):
    def run_odd(*arguments):
        result = subprocess.run([program, "-", *arguments], input=ODD_CASES, capture_output=True, check=False)
        return result.stdout, strict_text(result.stderr, arguments)

    expected = [given_id(raw) for raw in ODD_IDS]
    csv_out, _ = run_odd()
    csv_cases = [row["case"] for row in csv.DictReader(io.StringIO(strict_text(csv_out, "csv"), newline=""))]
    assert csv_cases == [visible(e) for e in expected for _ in range(2)], csv_cases

    jsonl_out, _ = run_odd("--format", "jsonl")
    json_cases = [json.loads(line, strict=True)["case"] for line in jsonl_out.decode("utf-8", errors="strict").splitlines()]
    assert json_cases == [e for e in expected for _ in range(2)], json_cases

    table = strict_text(run_odd("--format", "table")[0], "table")
    assert "HALO CALCULATION FOR abcdefghijklmnopqrs \n" in table, table
    assert "  spaced  " in table

    _, messages = run_odd("--k", "1e-38")
    for e in expected:
        assert f"(case {visible(e)}): arithmetic fault" in messages, (e, messages)
    _, option_message = run_odd("--id", "new\nline\x01", "--freq", "bad\x02")
    assert option_message == 'terra-batch: --freq: expected a number, got "bad\ufffd"\n', option_message


def main():
    program = sys.argv[1]
    odd_identifiers(program)
    csv_rows = list(csv.DictReader(io.StringIO(run(program, "--inputs"), newline="")))
    json_rows = [json.loads(line, parse_float=str, parse_int=str)
                 for line in run(program, "--inputs", "--format", "jsonl").splitlines()]
    table = run(program, "--format", "table").splitlines()

    assert len(csv_rows) == len(json_rows) == 100 + 10 + 3 + 40 + 100, (len(csv_rows), len(json_rows))
    cases = {row["case"] for row in csv_rows}
    assert cases == {"sea at 1 MHz", "dry, far", "near equal", 'a "quoted" id', "6"}, cases
    absent = 0
    for c, j in zip(csv_rows, json_rows):
        assert list(c) == list(j), (list(c), list(j))
        for key in c:
            if key in NUMBERS:
                if c[key] == "":
                    assert j[key] is None, (key, c, j)
                    absent += 1
                else:
                    assert c[key] == j[key] and float(c[key]) == float(j[key]), (key, c[key], j[key])
            elif key == "method":
                assert c[key] == ("" if j[key] is None else j[key]), (c[key], j[key])
            else:
                assert c[key] == j[key], (key, c[key], j[key])
    assert absent > 0, "a field below the single-precision range is empty, and null in JSON"
    assert any(row["note"] for row in csv_rows), "diagnostic lines reach the note column"

    # The table's rows in order: the lines of exactly four fields after a column header.
    printed = [line.split() for line in table if len(line) == 56 and "." in line[9:18]]
    assert len(printed) == len(csv_rows), (len(printed), len(csv_rows))
    for row, fields in zip(csv_rows, printed):
        for (key, decimals), shown in zip(TABLE_COLUMNS, fields):
            if row[key] == "":
                assert set(shown) == {"*"}, (key, shown)
            else:
                assert console_field(row[key], decimals) == shown, (key, row[key], shown)
    print(f"{len(csv_rows)} rows read back alike from CSV, JSON Lines and the console table")


if __name__ == "__main__":
    main()
