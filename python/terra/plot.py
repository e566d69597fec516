"""Field-strength curves over one ground, one curve per frequency.

The curves are those that users of ground-wave models read: field strength in
dB(uV/m) for an effective radiated power of 1 kW against distance on a
logarithmic axis from 1 to 10 000 km, with the inverse-distance field of the
same source for comparison.

From the command line, with Debian's interpreter::

    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --ground sea --freq 0.1,0.5,1,5,10 --out sea.png

With ``--standard-vs-exact`` it draws instead how far the standard methods lie
from the exact smooth-sphere value, against distance, for a few telling cases,
each point marked with the method that computed it::

    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --standard-vs-exact --ground land --out accuracy.png
"""

import argparse
import sys
from typing import NamedTuple, Sequence

import numpy as np
from matplotlib.figure import Figure
from matplotlib.ticker import FuncFormatter

import terra

__all__ = ["Curve", "field_curves", "draw", "curves", "ErrorCase", "TELLING_CASES", "ErrorCurve",
           "standard_vs_exact_curves", "draw_standard_vs_exact", "main"]

D_KM = np.geomspace(1.0, 10000.0, 201)  # 50 points a decade
FIELD_AXIS_DBU = (-20.0, 120.0)


class Curve(NamedTuple):
    """One frequency's field strength along the distances of the plot."""

    freq_mhz: float
    d_km: np.ndarray  # km
    e_dbu: np.ndarray  # dB(uV/m) for 1 kW; NaN below the single-precision range


def field_curves(ground: str, freqs_mhz: Sequence[float], *, h_lower_m: float = 0.0, h_upper_m: float = 0.0,
                 polarisation: str = "vertical", d_km=D_KM) -> list:
    """Computes one Curve per frequency (MHz) over the named ground for 1 kW.

    The antenna heights are in m, the distances in km; the earth has its true
    radius.
    """
    return [Curve(float(f), np.asarray(d_km, dtype=float),
                  terra.table(f, erp_kw=1.0, polarisation=polarisation, ground=ground,
                              h_lower_m=h_lower_m, h_upper_m=h_upper_m, d_km=d_km).e_dbu)
            for f in freqs_mhz]


def draw(curves: Sequence[Curve], *, title: str = "") -> Figure:
    """Draws the curves, field strength against distance, with the inverse-distance line.

    Returns the matplotlib Figure; no display is needed (save it with
    ``figure.savefig(path)``).
    """
    figure = Figure(figsize=(8.0, 6.0), layout="constrained")
    axes = figure.add_subplot()
    d_km = np.geomspace(1.0, 10000.0, 2)
    axes.plot(d_km, terra.FIELD_1KW_1KM_DBU - 20.0 * np.log10(d_km), color="black", linestyle="--", label="inverse distance")
    for curve in curves:
        axes.plot(curve.d_km, curve.e_dbu, label=f"{curve.freq_mhz:g} MHz")
    axes.set_xscale("log")
    axes.set_xlim(1.0, 10000.0)
    axes.xaxis.set_major_formatter(FuncFormatter(lambda d, _: f"{d:g}"))  # 1, 10, ..., 10000
    axes.set_ylim(*FIELD_AXIS_DBU)
    axes.set_xlabel("distance (km)")
    axes.set_ylabel("field strength (dB(\u00b5V/m)) for 1 kW e.r.p.")
    axes.grid(True, which="major")
    axes.grid(True, which="minor", axis="x", alpha=0.3)
    axes.legend(loc="upper right")
    if title:
        axes.set_title(title)
    return figure


def curves(ground: str = "sea", freqs_mhz: Sequence[float] = (0.1, 0.5, 1.0, 5.0, 10.0), *,
           h_lower_m: float = 0.0, h_upper_m: float = 0.0, polarisation: str = "vertical") -> Figure:
    """Field strength (dB(uV/m) for 1 kW) against distance (1 to 10 000 km) over one named ground.

    One curve per frequency in MHz (``freqs_mhz``), for antennas at h_lower_m
    and h_upper_m metres; ground is a name of terra.GROUNDS. Returns the
    matplotlib Figure. Raises ValueError for an unknown ground or a refused
    value.
    """
    data = field_curves(ground, freqs_mhz, h_lower_m=h_lower_m, h_upper_m=h_upper_m, polarisation=polarisation)
    constants = terra.GROUNDS[ground]
    title = f"{ground}: {constants.description} ({constants.sigma_sm:g} S/m, \u03b5r {constants.eps_r:g}), " \
            f"{polarisation}, antennas at {h_lower_m:g} m and {h_upper_m:g} m"
    return draw(data, title=title)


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


def _numbers(text: str) -> list:
    try:
        return [float(part) for part in text.split(",")]
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected numbers separated by commas, got {text!r}") from None


def _heights(text: str) -> list:
    heights = _numbers(text)
    if len(heights) != 2:
        raise argparse.ArgumentTypeError(f"expected two heights lower,upper in m, got {text!r}")
    return heights


def main(argv=None) -> int:
    """The command ``python3 -m terra.plot``: writes the curves of one ground to a picture file."""
    parser = argparse.ArgumentParser(prog="python3 -m terra.plot", description=__doc__.splitlines()[0])
    parser.add_argument("--ground", default="sea", help="name of the ground: " + ", ".join(terra.GROUNDS))
    parser.add_argument("--freq", type=_numbers, default=[0.1, 0.5, 1.0, 5.0, 10.0],
                        help="frequencies in MHz, separated by commas (default 0.1,0.5,1,5,10)")
    parser.add_argument("--heights", type=_heights, default=[0.0, 0.0],
                        help="lower and higher antenna height in m, lower,upper (default 0,0)")
    parser.add_argument("--polarisation", choices=["vertical", "horizontal"], default="vertical")
    parser.add_argument("--standard-vs-exact", action="store_true",
                        help="draw the standard methods' difference from the exact value for the telling cases "
                             "(--freq and --heights do not apply)")
    parser.add_argument("--out", required=True, help="picture file; its suffix chooses the format (.png, .svg, .pdf)")
    args = parser.parse_args(argv)
    try:
        if args.standard_vs_exact:
            constants = terra.GROUNDS.get(args.ground)
            figure = draw_standard_vs_exact(
                standard_vs_exact_curves(ground=args.ground, polarisation=args.polarisation),
                title=f"Standard methods against the exact value: {args.ground} "
                      f"({constants.sigma_sm:g} S/m, \u03b5r {constants.eps_r:g}), {args.polarisation}")
        else:
            figure = curves(args.ground, args.freq, h_lower_m=args.heights[0], h_upper_m=args.heights[1],
                            polarisation=args.polarisation)
        figure.savefig(args.out, dpi=100)
    except (ValueError, OSError) as error:
        print(f"{parser.prog}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
