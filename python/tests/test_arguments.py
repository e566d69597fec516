"""The forms of the arguments: distances as an array or as terra.distances,
never a tuple; per-row results as arrays; terra.Case by keywords; a
RangeWarning outside the stated range."""

import warnings

import numpy as np
import pytest

import terra
from console_text import assert_rows_as_printed, run_console, typed_case


@pytest.mark.parametrize("d_km, expected", [
    ([5.0, 50.0, 500.0], [5.0, 50.0, 500.0]),
    (np.array([5.0, 50.0, 500.0]), [5.0, 50.0, 500.0]),
    (range(10, 40, 10), [10.0, 20.0, 30.0]),
    ([100, 100], [100.0, 100.0]),  # the distances as given, each computed
    (30.0, [30.0]),
    (terra.distances(5.0, 50.0, 500.0), [5.0 + 50.0 * i for i in range(10)]),
    (terra.distances(100, 100, 100), [100.0]),
])
def test_distances_are_an_array_or_a_range_given_as_such(d_km, expected):
    assert list(terra.table(1.0, d_km=d_km).d_km) == expected


TUPLE = ("d_km must be a number or a list or array of numbers in km, or terra.distances(first_km, step_km, "
         "last_km), got")


@pytest.mark.parametrize("call, refusal, message", [
    (lambda: terra.table(1.0, d_km=(5.0, 50.0, 500.0)), TypeError, f"{TUPLE} tuple (5.0, 50.0, 500.0)"),
    (lambda: terra.table(1.0, d_km=(100, 100)), TypeError, f"{TUPLE} tuple (100, 100)"),
    (lambda: terra.Engine().table((10.0,)), TypeError, f"{TUPLE} tuple (10.0,)"),
    (lambda: terra.mixed_path(1.0, [("sea", 100.0)], d_km=(50.0, 50.0, 100.0)), TypeError,
     f"{TUPLE} tuple (50.0, 50.0, 100.0)"),
    (lambda: terra.distances("1", 1.0, 2.0), TypeError, "first_km must be a real number, got str '1'"),
    (lambda: terra.distances(1.0, None, 2.0), TypeError, "step_km must be a real number, got None"),
    (lambda: terra.distances(1.0, 1.0, [2.0]), TypeError, "last_km must be a real number, got list [2.0]"),
    (lambda: terra.table(1.0, d_km=terra.distances(0.0, 1.0, 2.0)), ValueError,
     "first distance must be > 0 km, got 0"),
    (lambda: terra.table(1.0, d_km=terra.distances(1.0, 0.0, 2.0)), ValueError,
     "distance increment must be > 0 km, got 0"),
])
def test_tuples_and_bad_ranges_are_refused(call, refusal, message):
    with pytest.raises(Exception) as refused:
        call()
    assert type(refused.value) is refusal and str(refused.value) == message


def test_a_range_walks_as_the_console_walks_it(terra_program):
    # 0.7 is no binary fraction: the sum in single precision drifts from the multiples.
    walked = terra.distances(1.0, 0.7, 60.0)
    (printed,), status = run_console(terra_program, typed_case(1.0, d_km=walked))
    assert status == 0
    table = terra.table(1.0, d_km=walked)
    assert_rows_as_printed(table, printed.rows, "range of 0.7 km")
    assert not np.array_equal(table.d_km, np.float32(1.0 + 0.7 * np.arange(len(table))))
    engine = terra.Engine()
    engine.new_case(1.0)
    assert np.array_equal(engine.table(walked).d_km, table.d_km)
    assert repr(walked) == "terra.distances(1.0, 0.7, 60.0)"
    # The default of every table is the dialog's start-up range.
    assert list(terra.table(1.0).d_km) == list(terra.Engine().table().d_km) == [10.0 * i for i in range(1, 11)]


def test_every_per_row_result_is_an_array_of_one_element_a_row():
    # At 2 MHz over sea with raised antennas the residue series writes a diagnostic line.
    case = dict(freq_mhz=2.0, sigma_sm=5.0, eps_r=10.0, k_factor=2.0, h_lower_m=1000.0, h_upper_m=5000.0)
    tables = {"standard": terra.table(**case, d_km=terra.distances(10.0, 10.0, 200.0)),
              "exact": terra.table(1.0, d_km=[100.0, 2000.0], accuracy="exact"),
              "mixed path": terra.mixed_path(1.0, [("sea", 100.0), ("land", 200.0)], d_km=[50.0, 150.0])}
    columns = ["d_km", "e_dbu", "tx_loss_db", "fs_loss_db", "db_atten", "w", "method", "diagnostics"]
    for name, table in tables.items():
        exact = ["representation", "error_estimate", "within_domain"] if name == "exact" else []
        for column in columns + exact:
            values = getattr(table, column)
            assert isinstance(values, np.ndarray) and values.shape == (len(table),), (name, column)
        assert all(isinstance(lines, tuple) for lines in table.diagnostics), name
    written = tables["standard"].diagnostics
    assert any(written) and all(isinstance(line, str) for lines in written for line in lines)
    assert list(tables["exact"].representation == "residue_series") == [True, True]
    # Beyond the first section a row sums several grounds: method 0, documented.
    mixed = tables["mixed path"]
    assert list(mixed.d_km) == [50.0, 100.0, 150.0, 300.0] and list(mixed.method[2:]) == [0, 0]
    assert "0 in a mixed path" in terra.Table.method.__doc__


def test_case_constructs_with_keywords_as_the_engine_holds_it():
    made = terra.Case(0.1, ground="sea", polarisation="h", h_upper_m=10.0)
    engine = terra.Engine()
    engine.new_case(0.1, ground="sea", polarisation="h", h_upper_m=10.0)
    held = engine.case
    names = ["freq_mhz", "erp_kw", "polarisation", "k_factor", "sigma_sm", "eps_r", "h_lower_m", "h_upper_m"]
    assert [getattr(made, name) for name in names] == [getattr(held, name) for name in names]
    assert made.freq_mhz == np.float32(0.1) and made.freq_mhz != 0.1
    start_up = terra.Case()
    assert [getattr(start_up, name) for name in names] == [getattr(terra.Engine().case, name) for name in names]
    assert repr(terra.Case(1.0, erp_kw=2.0)) == ("terra.Case(freq_mhz=1.0, erp_kw=2.0, polarisation='vertical', "
                                                "k_factor=1.0, sigma_sm=0.009999999776482582, eps_r=10.0, "
                                                "h_lower_m=0.0, h_upper_m=0.0)")
    with pytest.raises(ValueError, match=r"^frequency must be > 0 MHz, got 0$"):
        terra.Case(freq_mhz=0.0)
    with pytest.raises(TypeError, match=r"^erp_kw must be a real number, got str '1'$"):
        terra.Case(1.0, erp_kw="1")


STATED = "is outside the stated range"


@pytest.mark.parametrize("call, messages", [
    (lambda: terra.table(50.0, d_km=[10.0]), ["frequency 50 MHz is outside the stated range, 0.03 to 30 MHz"]),
    (lambda: terra.table(0.01, d_km=[10.0]), ["frequency 0.01 MHz is outside the stated range, 0.03 to 30 MHz"]),
    (lambda: terra.table(1.0, h_lower_m=25000.0, h_upper_m=25000.0, d_km=[10.0]),
     ["antenna height 25000 m is outside the stated range, 0 to 20 km"]),
    (lambda: terra.table(1.0, d_km=[0.5, 20000.0]), ["distance 0.5 km is outside the stated range, 1 to 10 000 km",
                                                     "distance 20000 km is outside the stated range, 1 to 10 000 km"]),
    (lambda: terra.Engine().table(terra.distances(5000.0, 5000.0, 15000.0)),
     ["distance 15000 km is outside the stated range, 1 to 10 000 km"]),
    (lambda: terra.mixed_path(50.0, [("sea", 10.0)], d_km=[5.0]),
     ["frequency 50 MHz is outside the stated range, 0.03 to 30 MHz"]),
    (lambda: terra.table(30.0, h_upper_m=20000.0, d_km=[1.0, 10000.0]), []),  # the edges are inside
])
def test_values_outside_the_stated_range_warn_and_are_computed(call, messages):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        table = call()
    assert len(table) > 0
    assert [(w.category, str(w.message)) for w in caught] == [(terra.RangeWarning, f"{m}; computed all the same")
                                                              for m in messages]


def test_a_range_warning_made_an_error_raises():
    assert issubclass(terra.RangeWarning, UserWarning)
    with warnings.catch_warnings():
        warnings.simplefilter("error", terra.RangeWarning)
        with pytest.raises(terra.RangeWarning, match=STATED):
            terra.table(50.0)
