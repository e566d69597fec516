"""Every call of the module leaves the interpreter's floating-point flags as it
found them: the engine computes in its own environment and restores the
caller's (the C++ tests check the whole environment of every public call)."""

import ctypes
import ctypes.util

import numpy  # noqa: F401  (numpy's own start-up raises inexact; the module imports it at its first array)
import pytest

import terra

libm = ctypes.CDLL(ctypes.util.find_library("m"))
FE_ALL_EXCEPT = 0x3D  # x86-64: invalid, denormal, division by zero, overflow, underflow, inexact


def engine_calls(engine):
    engine.new_case(1.0, ground="sea", h_upper_m=30.0)
    engine.new_heights(10.0, 300.3)
    engine.table(terra.distances(10.0, 37.0, 2000.0))
    return engine.case


CALLS = {
    "table of a range": lambda: terra.table(1.0, d_km=terra.distances(1.0, 37.0, 2000.0)),
    "table of distances": lambda: terra.table(0.3, ground="dry", d_km=[5.0, 45.5, 99.9]),
    "exact table": lambda: terra.table(1.0, d_km=terra.distances(100.0, 400.0, 2000.0), accuracy="exact"),
    "engine": lambda: engine_calls(terra.Engine()),
    "mixed path of a range": lambda: terra.mixed_path(1.0, [("sea", 100.0), ("land", 200.3)],
                                                      d_km=terra.distances(0.7, 3.3, 300.0)),
    "mixed path of distances": lambda: terra.mixed_path(1.0, [("land", 30.1), ("sea", 49.9), ("dry", 20.3)],
                                                        d_km=[5.0, 45.5, 99.9]),
}


@pytest.mark.parametrize("name", CALLS)
def test_no_flag_is_left_raised(name):
    libm.feclearexcept(FE_ALL_EXCEPT)
    CALLS[name]()
    assert libm.fetestexcept(FE_ALL_EXCEPT) == 0, name
