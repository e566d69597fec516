"""Equality of two tables, row by row and column by column."""

import numpy as np

COLUMNS = ("d_km", "e_dbu", "tx_loss_db", "fs_loss_db", "db_atten", "w", "method")


def assert_same_rows(a, b):
    """Every column equal (NaN where NaN), and the same diagnostic lines at the same rows."""
    for column in COLUMNS:
        assert np.array_equal(getattr(a, column), getattr(b, column), equal_nan=column != "method"), column
    assert list(a.diagnostics) == list(b.diagnostics)
