"""Field-strength curves: field strength against distance, one curve a frequency or a case.

The curves are those that users of ground-wave models read: field strength in
dB(uV/m) against distance on a logarithmic axis from 1 to 10 000 km, with the
inverse-distance field of the same source for comparison and the field in mV/m
on the right-hand axis. Every number drawn comes from the module terra.

From the command line, with Debian's interpreter (``--help`` lists the options)::

    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --ground sea --freq 0.1,0.5,1,5,10 --out sea.png
    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --sheet land --out land.png
    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --from rows.csv --out rows.png

With ``--standard-vs-exact`` it draws instead how far the standard methods lie
from the exact smooth-sphere value, against distance, for a few telling cases,
each point marked with the method that computed it::

    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --standard-vs-exact --ground land --out accuracy.png
"""

import csv
import math
import sys
import warnings
from typing import NamedTuple, Sequence

import numpy as np
from matplotlib.figure import Figure
from matplotlib.ticker import FuncFormatter, LogLocator

import terra

__all__ = ["Curve", "field_curves", "batch_curves", "draw", "curves", "curve_sheet", "SHEET_FREQS_MHZ",
           "ErrorCase", "TELLING_CASES", "ErrorCurve", "standard_vs_exact_curves", "draw_standard_vs_exact"]

D_KM = np.geomspace(1.0, 10000.0, 201)  # 50 points a decade
FIELD_AXIS_DBU = (-40.0, 120.0)
FREQ_RANGE_MHZ = (0.03, 30.0)  # the frequencies the methods are made for, MHz
# Ten colours against three line styles: thirty curves before a look repeats.
LINE_STYLES = ("-", "--", "-.")
COLOURS = 10
# The frequencies of the familiar sheets of ground-wave curves, MHz; those
# below 0.03 MHz are computed by the same methods outside their stated range.
SHEET_FREQS_MHZ = (0.01, 0.015, 0.02, 0.03, 0.04, 0.05, 0.075, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.75, 1.0, 1.5,
                   2.0, 3.0, 4.0, 5.0, 7.5, 10.0, 15.0, 20.0, 30.0)
SHEET_K_FACTOR = 4.0 / 3.0


class Curve(NamedTuple):
    """One curve of field strength along its distances."""

    label: str  # "1 MHz", or a terra-batch case identifier
    d_km: np.ndarray  # km
    e_dbu: np.ndarray  # dB(uV/m); NaN below the single-precision range


def field_curves(freqs_mhz: Sequence[float], *, d_km=D_KM, accuracy: str = "standard", **case) -> list:
    """Computes one Curve per frequency (MHz) at the distances d_km.

    case holds terra.table's keywords of the case (erp_kw, polarisation,
    k_factor, ground or sigma_sm and eps_r, h_lower_m, h_upper_m), accuracy
    its accuracy. A value outside the stated range is computed with the
    module's terra.RangeWarning. Raises ValueError for a value the engine refuses.
    """
    result = []
    for freq_mhz in freqs_mhz:
        rows = terra.table(freq_mhz, d_km=d_km, accuracy=accuracy, **case)
        result.append(Curve(f"{freq_mhz:g} MHz", rows.d_km, rows.e_dbu))
    return result


def batch_curves(path) -> list:
    """Reads terra-batch CSV rows (columns case, d_km and e_dbu among others): one Curve a case.

    The curves follow the cases' order in the file, each labelled by its case
    identifier; an empty e_dbu (below the single-precision range) is NaN.
    Raises ValueError for a file without those columns or with a value that
    is not a number.
    """
    rows = {}
    with open(path, newline="", encoding="utf-8") as file:
        reader = csv.DictReader(file)
        missing = {"case", "d_km", "e_dbu"} - set(reader.fieldnames or ())
        if missing:
            raise ValueError(f"{path}: terra-batch CSV rows need the columns case, d_km and e_dbu; "
                             f"missing {', '.join(sorted(missing))}")
        for row in reader:
            try:
                point = (float(row["d_km"]), float(row["e_dbu"]) if row["e_dbu"] else math.nan)
            except (TypeError, ValueError):
                raise ValueError(f"{path} line {reader.line_num}: d_km and e_dbu must be numbers, "
                                 f"got {row['d_km']!r} and {row['e_dbu']!r}") from None
            rows.setdefault(row["case"], []).append(point)
    if not rows:
        raise ValueError(f"{path}: no rows to draw")
    return [Curve(case, *np.array(points).T) for case, points in rows.items()]


def _dbu_to_mv_per_m(e_dbu):
    return 10.0 ** ((np.asarray(e_dbu, dtype=float) - 60.0) / 20.0)


def _mv_per_m_to_dbu(e_mv_per_m):
    with np.errstate(divide="ignore", invalid="ignore"):  # the axis asks about 0 and below too
        return 20.0 * np.log10(np.asarray(e_mv_per_m, dtype=float)) + 60.0


def draw(curves: Sequence[Curve], *, title: str = "", erp_kw=1.0) -> Figure:
    """Draws the curves, field strength against distance, with the inverse-distance line of erp_kw.

    Each curve has its own colour and line style (thirty before a look
    repeats); the legend lies outside the data, beyond the axis in mV/m. With
    erp_kw None the power is not known and there is no inverse-distance line.
    Returns the matplotlib Figure; no display is needed (save it with
    ``figure.savefig(path)``).
    """
    figure = Figure(figsize=(10.0, 7.0), layout="constrained")
    axes = figure.add_subplot()
    if erp_kw is not None:
        d_km = np.geomspace(1.0, 10000.0, 2)
        axes.plot(d_km, terra.FIELD_1KW_1KM_DBU + 10.0 * np.log10(erp_kw) - 20.0 * np.log10(d_km),
                  color="black", linestyle=":", label="inverse distance")
    for index, curve in enumerate(curves):
        axes.plot(curve.d_km, curve.e_dbu, color=f"C{index % COLOURS}",
                  linestyle=LINE_STYLES[index % len(LINE_STYLES)], label=curve.label)
    axes.set_xscale("log")
    axes.set_xlim(1.0, 10000.0)
    axes.xaxis.set_major_formatter(FuncFormatter(lambda d, _: f"{d:g}"))  # 1, 10, ..., 10000
    axes.set_ylim(*FIELD_AXIS_DBU)
    axes.set_xlabel("distance (km)")
    power = f" for {erp_kw:g} kW e.r.p." if erp_kw is not None else ""
    axes.set_ylabel(f"field strength (dB(\u00b5V/m)){power}")
    axes.grid(True, which="major")
    axes.grid(True, which="minor", axis="x", alpha=0.3)
    mv_per_m = axes.secondary_yaxis("right", functions=(_dbu_to_mv_per_m, _mv_per_m_to_dbu))
    mv_per_m.set_yscale("log")
    mv_per_m.yaxis.set_major_locator(LogLocator(numticks=20))
    mv_per_m.yaxis.set_major_formatter(FuncFormatter(lambda e, _: f"{e:g}"))
    mv_per_m.set_ylabel("field strength (mV/m)")
    axes.legend(loc="upper left", bbox_to_anchor=(1.12, 1.0), borderaxespad=0.0, fontsize="small")
    if title:
        axes.set_title(title)
    return figure


def _case_title(freq_mhz: float, accuracy: str, case: dict) -> str:
    """The case's ground, polarisation, earth and antennas, as the engine holds them."""
    engine = terra.Engine()
    engine.new_case(freq_mhz, **case)
    held = engine.case
    constants = f"{held.sigma_sm:.3g} S/m, \u03b5r {held.eps_r:g}"
    ground = case.get("ground")
    ground = f"{ground}: {terra.GROUNDS[ground].description} ({constants})" if ground else constants
    return (f"{ground}\n{held.polarisation}, k {held.k_factor:.4g}, antennas at {held.h_lower_m:g} m and "
            f"{held.h_upper_m:g} m, {accuracy} accuracy")


def curves(freqs_mhz: Sequence[float] = (0.1, 0.5, 1.0, 5.0, 10.0), *, d_km=D_KM, accuracy: str = "standard",
           title: str = "", **case) -> Figure:
    """Field strength against distance, one curve per frequency in MHz (``freqs_mhz``), for one case.

    The keywords are those of field_curves; the title, unless given, states
    the case. Returns the matplotlib Figure. Raises ValueError for a value
    the engine refuses.
    """
    data = field_curves(freqs_mhz, d_km=d_km, accuracy=accuracy, **case)
    if not title and len(freqs_mhz):
        title = _case_title(freqs_mhz[0], accuracy, case)
    return draw(data, title=title, erp_kw=case.get("erp_kw", 1.0))


def curve_sheet(ground: str) -> Figure:
    """The sheet of curves of a named ground: 1 kW, both antennas on the ground, k 4/3, vertical.

    One curve for each of SHEET_FREQS_MHZ, from 1 to 10 000 km. The curves
    below 0.03 MHz lie outside the methods' stated range; they are what the
    engine computes, and the title says so.
    """
    case = dict(ground=ground, k_factor=SHEET_K_FACTOR)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", terra.RangeWarning)
        title = (_case_title(SHEET_FREQS_MHZ[0], "standard", case) + f"\nbelow {FREQ_RANGE_MHZ[0]:g} MHz "
                 "outside the methods' stated range: drawn as computed")
        return curves(SHEET_FREQS_MHZ, title=title, **case)


class ErrorCase(NamedTuple):
    """A case of the standard methods' error plot."""

    label: str
    freq_mhz: float
    h_lower_m: float
    h_upper_m: float


TELLING_CASES = (
    ErrorCase("antennas on the ground, 1 MHz", 1.0, 0.0, 0.0),
    ErrorCase("antennas at 1 km, 3 MHz", 3.0, 1000.0, 1000.0),
    ErrorCase("antennas at 10 and 20 km, 30 MHz", 30.0, 10000.0, 20000.0),
)
PRINTED_DIGIT_DB = 0.05  # half a unit of the printed field strength's last digit (0.1 dB)
ERROR_AXIS_DB = (-20.0, 20.0)  # logarithmic beyond 0.01 dB either way
METHOD_NAMES = {1: "ray optics", 2: "flat earth", 3: "flat earth, curvature", 4: "small-distance series",
                5: "residue series", 6: "contour integral"}


class ErrorCurve(NamedTuple):
    """The standard methods' error along the distances of one case."""

    case: ErrorCase
    d_km: np.ndarray  # km
    error_db: np.ndarray  # standard 20 log10 |W| minus the exact one; NaN where either has no value
    method: np.ndarray  # the method of each distance, 1 to 6
    within_domain: np.ndarray  # where the small-angle theory holds (k d >= 10, (h_lower + h_upper)/d <= 0.1)


def standard_vs_exact_curves(cases: Sequence[ErrorCase] = TELLING_CASES, *, ground: str = "land",
                             polarisation: str = "vertical", d_km=D_KM) -> list:
    """Computes one ErrorCurve per case over the named ground: the same distances in both modes."""
    result = []
    for case in cases:
        keywords = dict(polarisation=polarisation, ground=ground, h_lower_m=case.h_lower_m,
                        h_upper_m=case.h_upper_m)
        standard = terra.table(case.freq_mhz, **keywords, d_km=d_km)
        exact = terra.table(case.freq_mhz, **keywords, d_km=standard.d_km, accuracy="exact")
        result.append(ErrorCurve(case, standard.d_km, standard.db_atten - exact.db_atten, standard.method,
                                 exact.within_domain))
    return result


def draw_standard_vs_exact(curves: Sequence[ErrorCurve], *, title: str = "") -> Figure:
    """Draws each case's error (dB) against distance, one panel a case, the points coloured by method.

    The band of +-0.05 dB is where the printed field strength is right to its
    digit; hollow points lie outside the theory's domain.
    """
    figure = Figure(figsize=(8.0, 3.0 * len(curves) + 0.6), layout="constrained")
    axes_list = figure.subplots(len(curves), 1, sharex=True, squeeze=False)[:, 0]
    colours = {code: f"C{code - 1}" for code in METHOD_NAMES}
    for axes, curve in zip(axes_list, curves):
        axes.axhspan(-PRINTED_DIGIT_DB, PRINTED_DIGIT_DB, color="0.9", label="within the printed digit")
        axes.plot(curve.d_km, curve.error_db, color="0.6", linewidth=0.8)
        for code, name in METHOD_NAMES.items():
            for inside in (True, False):
                chosen = (curve.method == code) & (curve.within_domain == inside)
                if not chosen.any():
                    continue
                axes.scatter(curve.d_km[chosen], curve.error_db[chosen], s=14, zorder=3,
                             color=colours[code] if inside else "none", edgecolors=colours[code],
                             label=f"{code} {name}" if inside else None)
        axes.set_xscale("log")
        axes.set_yscale("symlog", linthresh=0.01)
        axes.set_ylim(*ERROR_AXIS_DB)
        axes.set_xlim(1.0, 10000.0)
        axes.set_ylabel("standard - exact (dB)")
        axes.set_title(curve.case.label, fontsize="medium")
        axes.grid(True, which="major", alpha=0.5)
        axes.legend(loc="best", fontsize="small", ncols=2)
    axes_list[-1].xaxis.set_major_formatter(FuncFormatter(lambda d, _: f"{d:g}"))
    axes_list[-1].set_xlabel("distance (km); hollow: outside the theory's domain")
    if title:
        figure.suptitle(title)
    return figure


if __name__ == "__main__":
    from terra.plot_cli import main

    sys.exit(main())
