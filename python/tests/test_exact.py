"""accuracy="exact": the smooth-sphere attenuation function itself, each row
with its representation, error estimate and domain; the standard default
unchanged."""

import numpy as np
import pytest

import terra

HIGH = dict(freq_mhz=30.0, sigma_sm=5.0, eps_r=80.0, h_lower_m=10000.0, h_upper_m=20000.0)


def test_exact_table_says_how_each_row_was_computed():
    exact = terra.table(**HIGH, d_km=terra.distances(250.0, 500.0, 1250.0), accuracy="exact")
    assert list(exact.representation) == ["contour_integral", "contour_integral", "residue_series"]
    assert list(exact.within_domain) == [False, True, True]  # (h_lower + h_upper)/d <= 0.1 from 300 km
    assert np.all(exact.error_estimate[1:] < 1e-12)
    assert list(exact.method) == [6, 6, 5]
    assert np.allclose(20 * np.log10(np.abs(exact.w)), exact.db_atten, rtol=0, atol=1e-12)


def test_exact_tables_keep_the_distance_as_typed():
    walked = terra.table(1.0, d_km=terra.distances(898.3, 10.0, 898.3), accuracy="exact")
    alone = terra.table(1.0, d_km=[898.3], accuracy="exact")
    assert list(walked.d_km) == [898.3] and np.array_equal(walked.w, alone.w)
    # 0.1 + 2 * 0.1 is 0.30000000000000004: within its rounding of the last distance, that distance.
    assert list(terra.table(1.0, d_km=terra.distances(0.1, 0.1, 0.3), accuracy="exact").d_km) == [0.1, 0.2, 0.3]


def test_standard_is_the_default_and_has_no_exact_columns():
    standard = terra.table(**HIGH, d_km=[500.0, 1250.0])
    assert standard.representation is None and standard.error_estimate is None and standard.within_domain is None
    again = terra.table(**HIGH, d_km=[500.0, 1250.0], accuracy="standard")
    assert np.array_equal(standard.w, again.w)


def test_engine_exact_tables_follow_new_heights():
    engine = terra.Engine()
    engine.new_case(1.0, sigma_sm=0.01, eps_r=10.0)
    ground = engine.table([50.0, 500.0], accuracy="exact")
    engine.new_heights(10.0, 100.0)
    raised = engine.table([50.0, 500.0], accuracy="exact")
    fresh = terra.table(1.0, sigma_sm=0.01, eps_r=10.0, h_lower_m=10.0, h_upper_m=100.0, d_km=[50.0, 500.0],
                        accuracy="exact")
    assert np.array_equal(raised.w, fresh.w)
    assert not np.array_equal(ground.w, raised.w)


def test_an_unknown_accuracy_is_refused():
    with pytest.raises(ValueError, match='accuracy must be "standard" or "exact", got "best"'):
        terra.table(1.0, d_km=[10.0], accuracy="best")
