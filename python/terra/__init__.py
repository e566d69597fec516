"""Ground-wave propagation over a smooth, homogeneous, spherical earth.

terra computes the field strength of a radio wave along the ground for
frequencies from 0.03 to 30 MHz, antennas from 0 to 20 km high and paths from
1 to 10 000 km: the tables of the console program ``terra``, with the same
numbers, as numpy arrays. With accuracy="exact" a table gives instead the
smooth-sphere attenuation function itself, with no method approximation, and
says for each row how it was computed and how good it is.

table
    The table of one case at a set of distances.
distances
    The distances of a table as a range (first, step, last), walked as the console walks it.
Case
    A case, as keywords checked and held in single precision.
Engine
    One run of the console program, for tables of one case at several heights.
mixed_path
    The field along a path of several grounds.
GROUNDS
    The named ground types of the standard ground-wave curves, by name.
FIELD_1KW_1KM_DBU
    The field of 1 kW at 1 km over a perfectly conducting plane, dB(uV/m).
ComputationFault
    Raised for a table that an arithmetic fault ends, with the rows before it.
RangeWarning
    Warned for a table computed outside the stated range.
plot
    Field-strength curves drawn with matplotlib (imported when first used).
"""

import importlib

from ._terra import (FIELD_1KW_1KM_DBU, GROUNDS, Case, ComputationFault, DistanceRange, Engine, Ground,
                     MixedPathTable, Table, __version__, distances, mixed_path, table)

__all__ = ["table", "distances", "DistanceRange", "Engine", "Table", "Case", "mixed_path", "MixedPathTable",
           "GROUNDS", "Ground", "FIELD_1KW_1KM_DBU", "ComputationFault", "RangeWarning", "plot"]


class RangeWarning(UserWarning):
    """A value outside the stated range of the model (0.03 to 30 MHz, antennas up to 20 km, paths from 1 to
    10 000 km): the table is computed all the same."""


def __getattr__(name):
    # matplotlib is imported only by those who draw.
    if name == "plot":
        return importlib.import_module(".plot", __name__)
    raise AttributeError(f"module {__name__!r} has no attribute {name!r}")
