"""The command ``python3 -m terra.plot``: draws field-strength curves into a picture file.

Every refusal, of the arguments or of a value the engine refuses, ends the
command with status 2 and a message naming the argument and the rule.
"""

import argparse
from fractions import Fraction

import terra
from terra import plot

# The options of one case, by the keyword of terra.table they give.
CASE_OPTIONS = {"erp_kw": "--erp", "k_factor": "--k", "ground": "--ground", "sigma_sm": "--sigma",
                "eps_r": "--eps", "polarisation": "--pol", "heights": "--heights", "accuracy": "--accuracy",
                "freq": "--freq", "dist": "--dist", "at": "--at"}
# The drawings other than one case's curves, by their option.
OTHER_DRAWINGS = {"from_csv": "--from", "sheet": "--sheet", "standard_vs_exact": "--standard-vs-exact"}


def _number(text: str) -> float:
    try:
        return float(Fraction(text)) if "/" in text else float(text)
    except (ValueError, ZeroDivisionError):
        raise argparse.ArgumentTypeError(f"expected a number (or a fraction such as 4/3), got {text!r}") from None


def _numbers(text: str) -> list:
    try:
        return [float(part) for part in text.split(",")]
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected numbers separated by commas, got {text!r}") from None


def _counted(count: int, what: str):
    def parse(text: str) -> list:
        values = _numbers(text)
        if len(values) != count:
            raise argparse.ArgumentTypeError(f"expected {what}, got {text!r}")
        return values
    return parse


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog="python3 -m terra.plot", description=plot.__doc__.splitlines()[0])
    case = parser.add_argument_group("the case of the curves (one curve a frequency)")
    case.add_argument("--freq", type=_numbers, help="frequencies in MHz, separated by commas "
                      "(default 0.1,0.5,1,5,10; outside 0.03 to 30 MHz drawn with a warning)")
    case.add_argument("--erp", dest="erp_kw", type=_number, help="effective radiated power in kW (default 1)")
    case.add_argument("--k", dest="k_factor", type=_number,
                      help="effective earth radius over the true radius, a number or a fraction (default 1)")
    case.add_argument("--ground", help="named ground: " + ", ".join(terra.GROUNDS) + " (default sea)")
    case.add_argument("--sigma", dest="sigma_sm", type=_number, help="ground conductivity in S/m (with --eps)")
    case.add_argument("--eps", dest="eps_r", type=_number, help="relative permittivity of the ground")
    case.add_argument("--heights", type=_counted(2, "two heights lower,upper in m"),
                      help="lower and higher antenna height in m, lower,upper (default 0,0)")
    case.add_argument("--pol", "--polarisation", dest="polarisation", choices=["vertical", "horizontal"])
    distances = case.add_mutually_exclusive_group()
    distances.add_argument("--dist", type=_counted(3, "three distances first,step,last in km"),
                           help="distances in km, first,step,last, walked as the console walks them "
                                "(default 201 distances from 1 to 10000 km, evenly on the log axis)")
    distances.add_argument("--at", type=_numbers, help="the distances themselves in km, separated by commas")
    case.add_argument("--accuracy", choices=["standard", "exact"], help="the six methods (default) or exact")
    drawings = parser.add_mutually_exclusive_group()
    drawings.add_argument("--from", dest="from_csv", metavar="ROWS.CSV",
                          help="draw terra-batch CSV rows instead, one curve a case, labelled by its identifier")
    drawings.add_argument("--sheet", metavar="GROUND",
                          help="draw the sheet of curves of a named ground instead: 1 kW, 0.01 to 30 MHz, "
                               "1 to 10000 km, k 4/3, both antennas on the ground")
    drawings.add_argument("--standard-vs-exact", action="store_true",
                          help="draw the standard methods' difference from the exact value for the telling "
                               "cases instead, over --ground (default land) with --pol")
    parser.add_argument("--out", required=True, help="picture file; its suffix chooses the format (.png, .svg, .pdf)")
    return parser


def _case(args) -> dict:
    """terra.table's keywords of the options given."""
    keywords = {name: getattr(args, name) for name in ("erp_kw", "k_factor", "ground", "sigma_sm", "eps_r",
                                                       "polarisation") if getattr(args, name) is not None}
    if args.heights:
        keywords["h_lower_m"], keywords["h_upper_m"] = args.heights
    if "sigma_sm" not in keywords and "eps_r" not in keywords:
        keywords.setdefault("ground", "sea")
    return keywords


def _refuse_options_that_do_not_apply(parser, args):
    drawing = next(name for name in OTHER_DRAWINGS if getattr(args, name))
    applying = {"polarisation", "ground"} if drawing == "standard_vs_exact" else set()
    given = [option for name, option in CASE_OPTIONS.items()
             if getattr(args, name) is not None and name not in applying]
    if given:
        parser.error(f"{', '.join(given)} cannot be given with {OTHER_DRAWINGS[drawing]}, "
                     "which draws cases of its own")


def _figure(args):
    if args.from_csv:
        return plot.draw(plot.batch_curves(args.from_csv), title=args.from_csv, erp_kw=None)
    if args.sheet:
        return plot.curve_sheet(args.sheet)
    if args.standard_vs_exact:
        ground, polarisation = args.ground or "land", args.polarisation or "vertical"
        constants = terra.GROUNDS.get(ground)
        return plot.draw_standard_vs_exact(
            plot.standard_vs_exact_curves(ground=ground, polarisation=polarisation),
            title=f"Standard methods against the exact value: {ground} "
                  f"({constants.sigma_sm:g} S/m, \u03b5r {constants.eps_r:g}), {polarisation}")
    distances = {"d_km": terra.distances(*args.dist)} if args.dist else {"d_km": args.at} if args.at else {}
    return plot.curves(args.freq or (0.1, 0.5, 1.0, 5.0, 10.0), accuracy=args.accuracy or "standard",
                       **distances, **_case(args))


def main(argv=None) -> int:
    """Writes the picture that the arguments ask for; returns 0, or exits with status 2 on a refusal."""
    parser = _parser()
    args = parser.parse_args(argv)
    if any(getattr(args, name) for name in OTHER_DRAWINGS):
        _refuse_options_that_do_not_apply(parser, args)
    try:
        figure = _figure(args)
    except ValueError as error:
        parser.error(str(error))
    except OSError as error:
        parser.error(f"argument --from: {error}")
    try:
        figure.savefig(args.out, dpi=100)
    except (ValueError, OSError) as error:
        parser.error(f"argument --out: {error}")
    return 0
