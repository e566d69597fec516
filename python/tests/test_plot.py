"""The curves' drawing and the command that writes them to a picture."""

import subprocess
import sys
import warnings

import numpy as np
import pytest
from matplotlib.backends.backend_agg import FigureCanvasAgg

import terra
from terra import plot, plot_cli


def rendered(figure):
    """Lays the figure out on an Agg canvas and returns its renderer."""
    renderer = FigureCanvasAgg(figure).get_renderer()
    figure.draw(renderer)
    return renderer


def fake_curves(count=2):
    d_km = np.geomspace(1.0, 10000.0, 50)
    return [plot.Curve(f"{i} MHz", d_km, 100.0 - 25.0 * np.log10(d_km) - i) for i in range(count)]


def test_fifteen_curves_each_have_their_own_look_and_a_legend_outside_the_data():
    figure = plot.draw(fake_curves(15), title="fake")
    axes = figure.axes[0]
    lines = axes.get_lines()
    labels = [line.get_label() for line in lines]
    assert labels == ["inverse distance"] + [f"{i} MHz" for i in range(15)]
    looks = {(line.get_color(), line.get_linestyle()) for line in lines}
    assert len(looks) == 16
    assert len({line.get_linestyle() for line in lines[1:]}) > 1
    assert axes.get_xscale() == "log" and axes.get_xlim() == (1.0, 10000.0)
    assert "km" in axes.get_xlabel() and "dB(\u00b5V/m)" in axes.get_ylabel() and axes.get_title() == "fake"
    assert np.allclose(lines[0].get_ydata(), [terra.FIELD_1KW_1KM_DBU, terra.FIELD_1KW_1KM_DBU - 80.0])
    legend = axes.get_legend()
    assert [t.get_text() for t in legend.get_texts()] == labels
    renderer = rendered(figure)
    assert legend.get_window_extent(renderer).x0 > axes.get_window_extent(renderer).x1


def test_the_right_hand_axis_gives_the_field_in_mv_per_m():
    figure = plot.draw(fake_curves(), erp_kw=None)
    (axes,) = figure.axes
    (mv_per_m,) = axes.child_axes
    assert [line.get_label() for line in axes.get_lines()] == ["0 MHz", "1 MHz"]  # no power, no inverse distance
    assert "mV/m" in mv_per_m.get_ylabel()
    rendered(figure)
    for e_dbu, e_mv_per_m in ((60.0, 1.0), (100.0, 100.0), (0.0, 0.001)):
        left = axes.transData.transform((1.0, e_dbu))[1]
        right = mv_per_m.transData.transform((1.0, e_mv_per_m))[1]
        assert right == pytest.approx(left, abs=1e-6), e_dbu


def test_the_inverse_distance_line_follows_the_power():
    (line, _) = plot.draw(fake_curves(1), erp_kw=10.0).axes[0].get_lines()
    assert np.allclose(line.get_ydata(), [terra.FIELD_1KW_1KM_DBU + 10.0, terra.FIELD_1KW_1KM_DBU - 70.0])


def test_renders_to_png(tmp_path):
    out = tmp_path / "fake.png"
    plot.draw(fake_curves()).savefig(out, dpi=50)
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


FREQS_MHZ = (0.1, 0.5, 1.0, 5.0, 10.0)


def test_curves_fall_with_distance_for_antennas_on_the_ground():
    for curve in plot.field_curves(FREQS_MHZ, ground="land"):
        assert np.allclose(curve.d_km, plot.D_KM, rtol=1e-7)
        shown = ~np.isnan(curve.e_dbu)
        assert shown[:150].all(), curve.label
        assert (np.diff(curve.e_dbu[shown]) < 0).all(), curve.label


def test_sea_lies_above_land():
    # Except at 0.1 MHz beyond about 600 km: there the small inductive surface
    # impedance of land (30 mS/m) lowers the attenuation of the first mode
    # below that of the nearly perfectly conducting sea (as sea-low's curve
    # lies above sea's), by 7 dB at 10 000 km.
    for freq_mhz, sea, land in zip(FREQS_MHZ, plot.field_curves(FREQS_MHZ, ground="sea"),
                                   plot.field_curves(FREQS_MHZ, ground="land")):
        both = ~np.isnan(land.e_dbu)
        assert np.isnan(land.e_dbu[np.isnan(sea.e_dbu)]).all(), freq_mhz  # sea's field vanishes later
        below = both & ((freq_mhz > 0.1) | (sea.d_km < 600.0))
        assert (sea.e_dbu[below] > land.e_dbu[below]).all(), freq_mhz
        if freq_mhz == 0.1:
            assert land.e_dbu[-1] - sea.e_dbu[-1] > 5.0


def test_curves_are_the_tables_of_the_case_asked():
    case = dict(erp_kw=10.0, k_factor=4.0 / 3.0, sigma_sm=0.003, eps_r=22.0, polarisation="horizontal",
                h_lower_m=10.0, h_upper_m=30.0)
    for accuracy in ("standard", "exact"):
        (curve,) = plot.field_curves([2.0], d_km=[5.0, 50.0, 500.0], accuracy=accuracy, **case)
        rows = terra.table(2.0, d_km=[5.0, 50.0, 500.0], accuracy=accuracy, **case)
        assert curve.label == "2 MHz"
        assert np.array_equal(curve.d_km, rows.d_km) and np.array_equal(curve.e_dbu, rows.e_dbu, equal_nan=True)


def test_a_frequency_outside_the_stated_range_warns():
    with pytest.warns(terra.RangeWarning, match="50 MHz"):
        plot.field_curves([50.0], d_km=[10.0])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        plot.field_curves([0.03, 30.0], d_km=[10.0])


def test_curves_of_a_case_state_it_in_the_title(tmp_path):
    figure = terra.plot.curves((0.1, 1.0), ground="sea", h_upper_m=100.0, d_km=[1.0, 10.0, 100.0])
    axes = figure.axes[0]
    assert [line.get_label() for line in axes.get_lines()] == ["inverse distance", "0.1 MHz", "1 MHz"]
    assert axes.get_title().startswith("sea: ") and "antennas at 0 m and 100 m" in axes.get_title()
    figure.savefig(tmp_path / "sea.png", dpi=50)
    assert (tmp_path / "sea.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_the_sheet_of_a_ground_has_every_frequency_and_says_what_lies_outside_the_range():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        figure = plot.curve_sheet("dry")
    axes = figure.axes[0]
    lines = axes.get_lines()
    assert [line.get_label() for line in lines] == ["inverse distance"] + [f"{f:g} MHz" for f in plot.SHEET_FREQS_MHZ]
    assert plot.SHEET_FREQS_MHZ[0] == 0.01 and plot.SHEET_FREQS_MHZ[-1] == 30.0
    assert len({(line.get_color(), line.get_linestyle()) for line in lines}) == len(lines)
    assert "dry" in axes.get_title() and "outside" in axes.get_title()
    assert np.allclose(lines[1].get_xdata(), plot.D_KM, rtol=1e-7)


BATCH_CSV = """case,d_km,e_dbu,tx_loss_db,fs_loss_db,db_atten,w_re,w_im,method,note
MW sea,10,89.53545,46.434547,52.45,-0.004547896,0.9976493,-0.060408663,2,
MW sea,20,83.38815,52.58185,58.4706,-0.13124909,0.9800876,-0.09828131,4,
2,10,70.5,,,,,,,
2,20,,,,,,,,
"""


def test_batch_rows_are_one_curve_a_case_in_the_file_order(tmp_path):
    rows = tmp_path / "rows.csv"
    rows.write_text(BATCH_CSV)
    sea, second = plot.batch_curves(rows)
    assert sea.label == "MW sea" and list(sea.d_km) == [10.0, 20.0] and list(sea.e_dbu) == [89.53545, 83.38815]
    assert second.label == "2" and second.e_dbu[0] == 70.5 and np.isnan(second.e_dbu[1])


def test_the_command_draws_terra_batch_output(tmp_path, terra_batch):
    rows = tmp_path / "rows.csv"
    cases = tmp_path / "cases.csv"
    cases.write_text("id,freq,ground,d_min,d_step,d_max\nMW sea,1,sea,10,10,100\nLF land,0.2,land,10,10,100\n")
    with rows.open("w") as out:
        subprocess.run([terra_batch, str(cases)], stdout=out, check=True, timeout=120)
    out = tmp_path / "rows.png"
    assert plot_cli.main(["--from", str(rows), "--out", str(out)]) == 0
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert [c.label for c in plot.batch_curves(rows)] == ["MW sea", "LF land"]


def test_the_command_draws_one_case_with_all_its_options(tmp_path):
    out = tmp_path / "dry.png"
    command = [sys.executable, "-m", "terra.plot", "--sigma", "0.001", "--eps", "15", "--freq", "0.5,2",
               "--erp", "10", "--k", "4/3", "--heights", "0,10", "--pol", "horizontal", "--dist", "1,1,50",
               "--accuracy", "exact", "--out", str(out)]
    done = subprocess.run(command, timeout=300, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_the_command_warns_of_50_mhz_and_draws_it(tmp_path):
    out = tmp_path / "50.png"
    with pytest.warns(terra.RangeWarning, match="50 MHz"):
        assert plot_cli.main(["--freq", "50", "--at", "10,20", "--out", str(out)]) == 0
    assert out.exists()


REFUSALS = {
    "a frequency that is not a number": (["--freq", "one"], "argument --freq: expected numbers"),
    "a frequency the engine refuses": (["--freq", "-1"], "frequency must be > 0 MHz, got -1"),
    "an unknown ground": (["--ground", "marsh"], 'unknown ground "marsh"'),
    "a named ground and constants": (["--ground", "sea", "--sigma", "1"], "not both"),
    "a conductivity the engine refuses": (["--sigma", "-1", "--eps", "10"], "conductivity must be > 0 S/m"),
    "a permittivity below 1": (["--sigma", "1", "--eps", "0.5"], "relative permittivity must be >= 1"),
    "a power of 0": (["--erp", "0"], "ERP must be > 0 kW"),
    "a k factor of 4/0": (["--k", "4/0"], "argument --k: expected a number"),
    "one height": (["--heights", "10"], "argument --heights: expected two heights"),
    "a higher antenna below the lower": (["--heights", "10,5"], "higher antenna height must be >="),
    "two distances for a range": (["--dist", "1,10"], "argument --dist: expected three distances"),
    "a range and a list": (["--dist", "1,1,10", "--at", "5"], "not allowed with argument --dist"),
    "a distance of 0": (["--at", "0,10"], "distance must be > 0 km"),
    "an unknown accuracy": (["--accuracy", "best"], "argument --accuracy: invalid choice"),
    "an unknown polarisation": (["--pol", "circular"], "argument --pol/--polarisation: invalid choice"),
    "a case option with --from": (["--from", "rows.csv", "--freq", "1"], "--freq cannot be given with --from"),
    "a sheet of an unknown ground": (["--sheet", "marsh"], 'unknown ground "marsh"'),
    "a sheet with heights": (["--sheet", "sea", "--heights", "0,10"], "--heights cannot be given with --sheet"),
    "the error plot with frequencies": (["--standard-vs-exact", "--freq", "1"],
                                        "--freq cannot be given with --standard-vs-exact"),
    "a file that does not exist": (["--from", "missing.csv"], "argument --from: [Errno 2]"),
    "a picture format that does not exist": (["--at", "10", "--out", "x.nosuch"], "argument --out:"),
}


@pytest.mark.parametrize("arguments, message", REFUSALS.values(), ids=REFUSALS.keys())
def test_a_refusal_exits_2_naming_the_argument_and_the_rule(tmp_path, capsys, arguments, message):
    if "--out" not in arguments:
        arguments = arguments + ["--out", str(tmp_path / "x.png")]
    with pytest.raises(SystemExit) as stop:
        plot_cli.main([str(tmp_path / a) if a.endswith(".csv") else a for a in arguments])
    assert stop.value.code == 2
    assert message in capsys.readouterr().err
    assert not (tmp_path / "x.png").exists()


def test_a_csv_without_the_rows_columns_is_refused(tmp_path, capsys):
    rows = tmp_path / "cases.csv"
    rows.write_text("id,freq\n1,1\n")
    with pytest.raises(SystemExit) as stop:
        plot_cli.main(["--from", str(rows), "--out", str(tmp_path / "x.png")])
    assert stop.value.code == 2 and "missing case, d_km, e_dbu" in capsys.readouterr().err


def test_standard_vs_exact_curves_mark_method_and_domain(tmp_path):
    case = plot.ErrorCase("antennas at 10 and 20 km, 30 MHz", 30.0, 10000.0, 20000.0)
    (curve,) = plot.standard_vs_exact_curves([case], d_km=[200.0, 500.0, 1200.0])
    assert list(curve.within_domain) == [False, True, True]  # (h_lower + h_upper)/d <= 0.1 from 300 km
    assert list(curve.method) == [1, 1, 5]
    assert abs(curve.error_db[2]) < plot.PRINTED_DIGIT_DB  # the residue series beyond the horizon
    figure = plot.draw_standard_vs_exact([curve], title="fake")
    (axes,) = figure.axes
    labels = [t.get_text() for t in axes.get_legend().get_texts()]
    assert labels == ["within the printed digit", "1 ray optics", "5 residue series"]
    assert axes.get_yscale() == "symlog" and axes.get_xscale() == "log"
    figure.savefig(tmp_path / "error.png", dpi=50)
    assert (tmp_path / "error.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_the_command_writes_the_standard_vs_exact_picture(tmp_path):
    out = tmp_path / "accuracy.png"
    assert plot_cli.main(["--standard-vs-exact", "--ground", "land", "--out", str(out)]) == 0
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
