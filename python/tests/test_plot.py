"""The curves' drawing and the command that writes them to a picture."""

import subprocess
import sys

import numpy as np
import pytest

import terra
from terra import plot


def fake_curves():
    d_km = np.geomspace(1.0, 10000.0, 50)
    return [plot.Curve(f, d_km, 100.0 - 25.0 * np.log10(d_km) - 10.0 * f) for f in (0.1, 1.0)]


def test_draws_one_line_per_frequency_beside_the_inverse_distance_line():
    figure = plot.draw(fake_curves(), title="fake")
    (axes,) = figure.axes
    labels = [line.get_label() for line in axes.get_lines()]
    assert labels == ["inverse distance", "0.1 MHz", "1 MHz"]
    assert axes.get_xscale() == "log"
    assert axes.get_xlim() == (1.0, 10000.0)
    assert "km" in axes.get_xlabel() and "dB(\u00b5V/m)" in axes.get_ylabel()
    assert [t.get_text() for t in axes.get_legend().get_texts()] == labels
    assert axes.xaxis._major_tick_kw["gridOn"] and axes.get_title() == "fake"
    inverse_distance = axes.get_lines()[0]
    assert np.allclose(inverse_distance.get_ydata(), [109.54, 29.54])


def test_renders_to_png(tmp_path):
    out = tmp_path / "fake.png"
    plot.draw(fake_curves()).savefig(out, dpi=50)
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


FREQS_MHZ = (0.1, 0.5, 1.0, 5.0, 10.0)


def test_curves_fall_with_distance_for_antennas_on_the_ground():
    for curve in plot.field_curves("land", FREQS_MHZ):
        assert np.array_equal(curve.d_km, plot.D_KM)
        shown = ~np.isnan(curve.e_dbu)
        assert shown[:150].all(), curve.freq_mhz
        assert (np.diff(curve.e_dbu[shown]) < 0).all(), curve.freq_mhz


def test_sea_lies_above_land():
    # Except at 0.1 MHz beyond about 600 km: there the small inductive surface
    # impedance of land (30 mS/m) lowers the attenuation of the first mode
    # below that of the nearly perfectly conducting sea (as sea-low's curve
    # lies above sea's), by 7 dB at 10 000 km.
    for sea, land in zip(plot.field_curves("sea", FREQS_MHZ), plot.field_curves("land", FREQS_MHZ)):
        both = ~np.isnan(land.e_dbu)
        assert np.isnan(land.e_dbu[np.isnan(sea.e_dbu)]).all(), sea.freq_mhz  # sea's field vanishes later
        below = both & ((sea.freq_mhz > 0.1) | (sea.d_km < 600.0))
        assert (sea.e_dbu[below] > land.e_dbu[below]).all(), sea.freq_mhz
        if sea.freq_mhz == 0.1:
            assert land.e_dbu[-1] - sea.e_dbu[-1] > 5.0


def test_curves_of_a_ground_render_to_png(tmp_path):
    figure = terra.plot.curves("sea", (0.1, 1.0), h_upper_m=100.0)
    (axes,) = figure.axes
    assert [line.get_label() for line in axes.get_lines()] == ["inverse distance", "0.1 MHz", "1 MHz"]
    assert axes.get_title().startswith("sea: ")
    figure.savefig(tmp_path / "sea.png", dpi=50)
    assert (tmp_path / "sea.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_command_writes_the_picture_or_says_what_is_wrong(tmp_path, capsys):
    out = tmp_path / "dry.png"
    command = [sys.executable, "-m", "terra.plot", "--ground", "dry", "--freq", "0.5,2", "--heights", "0,10",
               "--out", str(out)]
    assert subprocess.run(command, timeout=120).returncode == 0
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert plot.main(["--ground", "marsh", "--out", str(tmp_path / "marsh.png")]) == 1
    assert 'unknown ground "marsh"' in capsys.readouterr().err
    assert not (tmp_path / "marsh.png").exists()
    with pytest.raises(SystemExit):
        plot.main(["--freq", "one", "--out", str(out)])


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
    assert plot.main(["--standard-vs-exact", "--ground", "land", "--out", str(out)]) == 0
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
