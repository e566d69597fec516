"""The module's tables are the console program's: for cases of all six
methods, every value rounded as the console rounds it is the printed field,
and the diagnostic lines are the console's, at the same rows."""

import numpy as np
import pytest

import terra
from console_text import assert_rows_as_printed, run_console, typed_case

# Each case with the methods its table takes.
CASES = {
    "start-up case": (dict(freq_mhz=10.0), {3, 5}),
    "low frequency over medium ground": (dict(freq_mhz=0.03, d_km=terra.distances(1.0, 5.0, 300.0)), {2, 4}),
    "high antennas at 1 MHz": (dict(freq_mhz=1.0, h_lower_m=1000.0, h_upper_m=10000.0,
                                    d_km=terra.distances(10.0, 10.0, 500.0)), {1, 5, 6}),
    "low antennas at 30 MHz, horizontal": (dict(freq_mhz=30.0, polarisation="horizontal", k_factor=4 / 3,
                                                h_lower_m=10.0, h_upper_m=100.0,
                                                d_km=terra.distances(1.0, 1.0, 60.0)), {2, 3, 5}),
    "sea at 0.5 MHz to 10 000 km": (dict(freq_mhz=0.5, sigma_sm=5.0, eps_r=70.0,
                                         d_km=terra.distances(1.0, 100.0, 10000.0)), {2, 4, 5}),
    # The residue series stops on its term count before converging at 90 km.
    "residue series not converged": (dict(freq_mhz=2.0, sigma_sm=5.0, eps_r=10.0, k_factor=2.0, h_lower_m=1000.0,
                                          h_upper_m=5000.0, d_km=terra.distances(10.0, 10.0, 200.0)), {1, 5}),
    # |W| below the single-precision range beyond 5000 km: no decibel values.
    "30 MHz over very dry ground": (dict(freq_mhz=30.0, sigma_sm=1e-4, eps_r=3.0,
                                         d_km=terra.distances(1000.0, 2000.0, 9000.0)), {5}),
}


@pytest.mark.parametrize("name", CASES)
def test_rows_are_the_console_rows(name, terra_program):
    case, methods = CASES[name]
    (printed,), status = run_console(terra_program, typed_case(**case))
    assert status == 0
    table = terra.table(**case)
    assert_rows_as_printed(table, printed.rows, name)
    assert {i: list(lines) for i, lines in enumerate(table.diagnostics) if lines} == printed.diagnostics
    assert set(np.unique(table.method)) == methods


def test_cases_cover_every_method():
    covered = set().union(*(methods for _, methods in CASES.values()))
    assert covered == {1, 2, 3, 4, 5, 6}


def test_cases_cover_diagnostics():
    diagnostics = terra.table(**CASES["residue series not converged"][0]).diagnostics
    assert [i for i, lines in enumerate(diagnostics) if lines] == [8]
