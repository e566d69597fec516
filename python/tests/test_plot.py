"""The curves' drawing and the command that writes them to a picture."""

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
