"""The console program as the reference of the module's numbers: its typed
answers for a case, its printed rows read back, and the rounding of its
fields."""

import math
import re
import subprocess
from decimal import ROUND_HALF_UP, Decimal
from typing import NamedTuple

import terra

# A row on the screen: 9 blanks, then F9.2, F8.1, F6.1 and F7.2 with their gaps.
ROW = re.compile(r"^ {9}([ \d.*-]{9}) ([ \d.*-]{8}) {8}([ \d.*-]{6}) {8}([ \d.*-]{7})$")
COLUMN_DIGITS = {"d_km": 2, "e_dbu": 1, "tx_loss_db": 1, "fs_loss_db": 2}


class ConsoleTable(NamedTuple):
    rows: list  # each row a dict of the printed fields by column name
    diagnostics: dict  # row index -> the lines written before that row


def typed_case(freq_mhz, *, erp_kw=1.0, polarisation="vertical", k_factor=1.0, sigma_sm=0.01, eps_r=10.0,
               h_lower_m=0.0, h_upper_m=0.0, d_km=terra.distances(10.0, 10.0, 100.0), then=(3,)):
    """The answers to the dialog for one case and its table, then those of
    the menu and after it (by default the menu's stop)."""
    answers = ["CASE", freq_mhz, erp_kw, 1 if polarisation == "vertical" else 2, k_factor, sigma_sm, eps_r,
               h_lower_m, h_upper_m, f"{d_km.first_km!r},{d_km.step_km!r},{d_km.last_km!r}", *then]
    return "".join(f"{answer}\n" for answer in answers)


def run_console(program, typed):
    """The tables that the console prints, each a list of rows (the text of
    each column, by name) with the diagnostic lines written before a row (by
    row index), and the program's exit status."""
    run = subprocess.run([program], input=typed.encode(), capture_output=True, timeout=120)
    tables, pending = [], []
    for line in run.stdout.decode().split("\r\n"):
        if "DIS,KM" in line:
            tables.append(ConsoleTable([], {}))
        elif tables and (match := ROW.match(line)):
            rows, diagnostics = tables[-1]
            if pending:
                diagnostics[len(rows)] = pending
                pending = []
            rows.append(dict(zip(COLUMN_DIGITS, (field.strip() for field in match.groups()))))
        elif line.startswith("TO CHANGE ANTENNA HEIGHTS"):
            pending = []
        elif tables and line.strip() and not line.startswith(("TO ", "Stop")):
            pending.append(line)
    return tables, run.returncode


def printed(value, digits):
    """The value as the console prints it with that many decimals: the exact
    decimal expansion of the stored value, rounded half up."""
    return Decimal(value).quantize(Decimal(1).scaleb(-digits), rounding=ROUND_HALF_UP)


def assert_rows_as_printed(table, console_rows, name):
    """Every column of the module's rows, rounded as the console rounds it, is the printed field."""
    assert len(table) == len(console_rows), name
    for i, row in enumerate(console_rows):
        for column, digits in COLUMN_DIGITS.items():
            value = getattr(table, column)[i]
            if set(row[column]) == {"*"}:  # no value, or one too wide for its field
                assert math.isnan(value) or abs(printed(value, digits)) >= 10 ** (len(row[column]) - digits - 2), \
                    (name, i, column, value)
            else:
                assert printed(value, digits) == Decimal(row[column]), (name, i, column, value, row[column])
