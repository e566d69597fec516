"""Field-strength curves over one ground, one curve per frequency.

The curves are those that users of ground-wave models read: field strength in
dB(uV/m) for an effective radiated power of 1 kW against distance on a
logarithmic axis from 1 to 10 000 km, with the inverse-distance field of the
same source for comparison.

From the command line, with Debian's interpreter::

    PYTHONPATH=build/python /usr/bin/python3 -m terra.plot --ground sea --freq 0.1,0.5,1,5,10 --out sea.png
"""

import argparse
import sys
from typing import NamedTuple, Sequence

import numpy as np
from matplotlib.figure import Figure
from matplotlib.ticker import FuncFormatter

import terra

__all__ = ["Curve", "field_curves", "draw", "curves", "main"]

D_KM = np.geomspace(1.0, 10000.0, 201)  # 50 points a decade
FIELD_AXIS_DBU = (-20.0, 120.0)
E0_DBU_1KW = 109.54  # field at 1 km of 1 kW over a perfectly conducting plane, dB(uV/m)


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
    axes.plot(d_km, E0_DBU_1KW - 20.0 * np.log10(d_km), color="black", linestyle="--", label="inverse distance")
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
    parser.add_argument("--out", required=True, help="picture file; its suffix chooses the format (.png, .svg, .pdf)")
    args = parser.parse_args(argv)
    try:
        figure = curves(args.ground, args.freq, h_lower_m=args.heights[0], h_upper_m=args.heights[1],
                        polarisation=args.polarisation)
        figure.savefig(args.out, dpi=100)
    except (ValueError, OSError) as error:
        print(f"{parser.prog}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
