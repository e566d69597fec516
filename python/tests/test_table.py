"""terra.table and terra.Engine: distances given as a range or an array, the
stateful use, refused inputs and faults."""

import math
import subprocess

import numpy as np
import pytest

import terra
from console_text import assert_rows_as_printed, run_console, typed_case
from same_rows import assert_same_rows


@pytest.mark.parametrize("case", [
    dict(freq_mhz=1.0, h_lower_m=1000.0, h_upper_m=10000.0),  # methods 1, 5 and 6
    dict(freq_mhz=2.0, sigma_sm=5.0, eps_r=10.0, k_factor=2.0, h_lower_m=1000.0, h_upper_m=5000.0),  # a diagnostic
])
def test_a_range_and_the_same_distances_as_an_array_give_the_same_rows(case):
    walked = terra.table(**case, d_km=terra.distances(10.0, 0.1, 200.0))
    # The range accumulates in single precision, not in multiples of 0.1.
    multiples = np.float32(10.0 + 0.1 * np.arange(len(walked)))
    assert len(walked) == 1900 and not np.array_equal(walked.d_km, multiples)
    assert_same_rows(walked, terra.table(**case, d_km=walked.d_km))
    assert_same_rows(walked, terra.table(**case, d_km=list(walked.d_km)))


def test_one_distance_as_a_number():
    assert_same_rows(terra.table(1.0, d_km=30.0), terra.table(1.0, d_km=[30.0]))


def test_engine_gives_the_console_tables_of_a_case_at_two_heights(terra_program):
    typed = typed_case(1.0, d_km=terra.distances(10.0, 50.0, 500.0), then=(1, 1000.0, 10000.0, "10,10,500", 3))
    (first, second), status = run_console(terra_program, typed)
    assert status == 0
    engine = terra.Engine()
    engine.new_case(1.0)
    assert_rows_as_printed(engine.table(terra.distances(10.0, 50.0, 500.0)), first.rows, "heights 0 m")
    engine.new_heights(1000.0, 10000.0)
    again = engine.table(d_km=terra.distances(10.0, 10.0, 500.0))
    assert_rows_as_printed(again, second.rows, "heights 1000 m and 10000 m")
    assert set(again.method) == {1, 5, 6}


def test_engine_holds_the_case_in_single_precision():
    engine = terra.Engine()
    held = engine.case
    assert (held.freq_mhz, held.erp_kw, held.polarisation, held.k_factor) == (10.0, 1.0, "vertical", 1.0)
    assert (held.sigma_sm, held.eps_r, held.h_lower_m, held.h_upper_m) == (np.float32(0.01), 10.0, 0.0, 0.0)
    engine.new_case(0.1, ground="sea", polarisation="h", h_upper_m=10.0)
    held = engine.case
    assert (held.freq_mhz, held.sigma_sm, held.eps_r) == (np.float32(0.1), 5.0, 70.0)
    assert (held.polarisation, held.h_upper_m) == ("horizontal", 10.0)


def test_named_ground_and_polarisation_spellings_are_the_constants():
    sea = terra.table(1.0, ground="sea", polarisation="vertical")
    for same in (terra.table(1.0, sigma_sm=5.0, eps_r=70.0, polarisation="V"),
                 terra.table(1.0, ground="sea", polarisation=1)):
        assert_same_rows(sea, same)
    assert not np.array_equal(sea.w, terra.table(1.0, ground="sea", polarisation="h").w)


GROUND_NAMES = ", ".join(terra.GROUNDS)


@pytest.mark.parametrize("arguments, message", [
    (dict(freq_mhz=0.0), "frequency must be > 0 MHz, got 0"),
    (dict(freq_mhz=1.0, erp_kw=-2.5), "ERP must be > 0 kW, got -2.5"),
    (dict(freq_mhz=1.0, k_factor=0.0), "k factor must be > 0, got 0"),
    (dict(freq_mhz=1.0, sigma_sm=-1.0), "conductivity must be > 0 S/m, got -1"),
    (dict(freq_mhz=1.0, eps_r=0.5),
     "relative permittivity must be >= 1 (no ground is less permittive than free space), got 0.5"),
    (dict(freq_mhz=1.0, h_lower_m=-1.0), "lower antenna height must be >= 0 m, got -1"),
    (dict(freq_mhz=1.0, h_lower_m=30.0, h_upper_m=10.0),
     "higher antenna height must be >= the lower antenna height (30 m), got 10"),
    (dict(freq_mhz=1e300), "frequency must be a finite single-precision number, got 1e+300"),
    (dict(freq_mhz=math.nan), "frequency must be a finite single-precision number, got nan"),
    (dict(freq_mhz=1.0, d_km=terra.distances(0.0, 10.0, 100.0)), "first distance must be > 0 km, got 0"),
    (dict(freq_mhz=1.0, d_km=terra.distances(10.0, -1.0, 100.0)), "distance increment must be > 0 km, got -1"),
    (dict(freq_mhz=1.0, d_km=[10.0, 0.0]), "distance must be > 0 km, got 0"),
    (dict(freq_mhz=1.0, polarisation="circular"),
     'polarisation must be vertical, horizontal, v, h, 1 or 2, got "circular"'),
    (dict(freq_mhz=1.0, polarisation=3), 'polarisation must be vertical, horizontal, v, h, 1 or 2, got "3"'),
    (dict(freq_mhz=1.0, ground="marsh"), f'unknown ground "marsh"; the grounds are {GROUND_NAMES}'),
    (dict(freq_mhz=1.0, ground="sea", eps_r=70.0), "a ground is named or given by sigma_sm and eps_r, not both"),
    (dict(freq_mhz=1.0, d_km=[[10.0, 20.0]]), "d_km must be one-dimensional, got 2 dimensions"),
])
def test_refused_inputs_raise_value_error_naming_quantity_value_and_rule(arguments, message):
    with pytest.raises(ValueError) as refused:
        terra.table(**arguments)
    assert str(refused.value) == message


@pytest.mark.parametrize("options, arguments", [
    (["--freq", "0"], dict(freq_mhz=0.0)),
    (["--k", "-1"], dict(freq_mhz=10.0, k_factor=-1.0)),
    (["--pol", "circular"], dict(freq_mhz=10.0, polarisation="circular")),
    (["--ground", "marsh"], dict(freq_mhz=10.0, ground="marsh")),
    (["--heights", "30,10"], dict(freq_mhz=10.0, h_lower_m=30.0, h_upper_m=10.0)),
    (["--dist", "10,-1,100"], dict(freq_mhz=10.0, d_km=terra.distances(10.0, -1.0, 100.0))),
])
def test_refusals_say_what_the_batch_command_says(options, arguments, terra_batch):
    run = subprocess.run([terra_batch, *options], capture_output=True, text=True, timeout=60)
    assert run.returncode == 2
    with pytest.raises(ValueError) as refused:
        terra.table(**arguments)
    assert run.stderr.strip() == f"terra-batch: {options[0]}: {refused.value}"


def test_refused_case_leaves_the_engine_its_case():
    engine = terra.Engine()
    engine.new_case(1.0, ground="land")
    with pytest.raises(ValueError):
        engine.new_case(1.0, ground="land", sigma_sm=0.1)
    with pytest.raises(ValueError):
        engine.new_heights(10.0, 5.0)
    assert (engine.case.sigma_sm, engine.case.h_upper_m) == (np.float32(0.03), 0.0)


def test_fault_raises_with_the_rows_computed_before_it(terra_program):
    # At 1e20 km the normalised distance overflows single precision: the
    # console stops with its arithmetic-fault report after the first row.
    case = dict(freq_mhz=1.0, d_km=terra.distances(1e7, 1e20, 1e21))
    (printed,), status = run_console(terra_program, typed_case(**case))
    assert status == 3 and len(printed.rows) == 1
    with pytest.raises(terra.ComputationFault) as raised:
        terra.table(**case)
    fault = raised.value
    assert isinstance(fault, ArithmeticError)
    assert fault.fault == "overflow" and fault.d_km == np.float32(1e20)
    assert str(fault) == f"overflow at {fault.d_km!r} km"
    assert_rows_as_printed(fault.table, printed.rows, "before the fault")
    assert fault.stop_lines == []
    # The engine goes on with the same case.
    engine = terra.Engine()
    with pytest.raises(terra.ComputationFault):
        engine.table([30.0, 1e20])
    assert_same_rows(engine.table([30.0]), terra.table(10.0, d_km=[30.0]))


def test_case_beyond_the_single_precision_range_faults_before_any_distance():
    engine = terra.Engine()
    with pytest.raises(terra.ComputationFault) as raised:
        engine.new_case(1.0, k_factor=3e38)  # the effective radius overflows
    assert raised.value.fault == "the case's derived quantities raise overflow"
    assert raised.value.d_km is None and len(raised.value.table) == 0
    assert engine.case.k_factor == 1.0
    with pytest.raises(terra.ComputationFault):
        terra.table(3e38)


def test_docstrings_give_the_units():
    units = [(terra.table, ("MHz", "kW", "S/m", "in m", "km", "dB(uV/m)")), (terra.Engine.new_case, ("MHz", "S/m")),
             (terra.Engine.table, ("km", "dB(uV/m)")), (terra.Engine.new_heights, ("m",))]
    for documented, named in units:
        for unit in named:
            assert unit in documented.__doc__, (documented, unit)
    for name in terra.__all__:
        if name != "GROUNDS":  # a mapping, described in the package's docstring
            assert getattr(terra, name).__doc__, name
