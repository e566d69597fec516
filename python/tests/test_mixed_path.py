"""terra.mixed_path: the rows of the batch command's --path, and the same
refusals."""

import json
import subprocess

import numpy as np
import pytest

import terra


def batch_rows(terra_batch, *arguments):
    run = subprocess.run([terra_batch, "--format", "jsonl", *arguments], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    return [json.loads(line) for line in run.stdout.splitlines()]


def single(value):
    """A number of the batch's output (the shortest text of a single-precision value), NaN for none."""
    return np.float32(np.nan if value is None else value)


# Each path with the batch command's options for it, but the distances.
PATHS = {
    "sea then land": (dict(freq_mhz=1.0, sections=[("sea", 100.0), ("land", 200.0)],
                           d_km=terra.distances(50.0, 50.0, 300.0)),
                      ["--freq", "1", "--path", "sea:100,land:200"]),
    "land, sea, land, horizontal, raised": (
        dict(freq_mhz=0.5, sections=[("land", 30.0), ((5.0, 70.0), 50.0), (0.003, 22.0, 20.0)],
             polarisation="h", h_lower_m=10.0, h_upper_m=300.0, d_km=terra.distances(5.0, 5.0, 100.0)),
        ["--freq", "0.5", "--pol", "h", "--heights", "10,300", "--path", "land:30,5/70:50,0.003/22:20"]),
    "distances as an array": (dict(freq_mhz=10.0, sections=[("dry", 40.0), ("sea", 60.0)], d_km=[1.0, 35.0, 99.5]),
                              ["--freq", "10", "--path", "dry:40,sea:60"]),
}


@pytest.mark.parametrize("name", PATHS)
def test_rows_are_the_batch_commands(name, terra_batch):
    arguments, command_line = PATHS[name]
    if isinstance(d_km := arguments["d_km"], terra.DistanceRange):
        dist = f"{d_km.first_km!r},{d_km.step_km!r},{d_km.last_km!r}"
        expected = batch_rows(terra_batch, *command_line, "--dist", dist)
    else:  # one run per distance, each with the section ends
        runs = [batch_rows(terra_batch, *command_line, "--dist", repr(d)) for d in arguments["d_km"]]
        expected = sorted({row["d_km"]: row for rows in runs for row in rows}.values(), key=lambda row: row["d_km"])
    table = terra.mixed_path(**arguments)
    assert len(table) == len(expected), name
    for column in ("d_km", "e_dbu", "tx_loss_db", "fs_loss_db", "db_atten"):
        assert np.array_equal(np.float32(getattr(table, column)), [single(row[column]) for row in expected],
                              equal_nan=True), column
    assert np.array_equal(np.float32(table.w.real), [single(row["w_re"]) for row in expected], equal_nan=True)
    assert np.array_equal(np.float32(table.w.imag), [single(row["w_im"]) for row in expected], equal_nan=True)
    assert list(table.method) == [row["method"] or 0 for row in expected]
    assert all(row["note"] == "; ".join(table.diagnostics[i]) for i, row in enumerate(expected))


def test_section_ends_are_rows_and_the_first_section_is_homogeneous():
    table = terra.mixed_path(1.0, [("sea", 100.0), ("land", 200.0)], d_km=terra.distances(50.0, 50.0, 300.0))
    assert list(table.d_km[table.section_end]) == [100.0, 300.0]
    sea = terra.table(1.0, ground="sea", d_km=[50.0, 100.0])
    assert np.array_equal(table.w[:2], sea.w) and np.array_equal(table.e_dbu[:2], sea.e_dbu)
    assert np.isnan(table.w[2:]).all() and not table.method[2:].any()
    assert np.array_equal(terra.mixed_path(1.0, [("sea", 100.0), ("land", 200.0)]).d_km, [100.0, 300.0])


def test_exact_mixed_paths_sum_exact_rows_at_the_distances_as_typed():
    path = [("sea", 20.1), ("land", 30.0)]
    table = terra.mixed_path(1.0, path, d_km=[10.0, 40.3], accuracy="exact")
    assert list(table.d_km) == [10.0, 20.1, 40.3, 50.1]
    def e(ground, d):
        return terra.table(1.0, ground=ground, d_km=[d], accuracy="exact").e_dbu[0]
    forward = e("sea", 20.1) - e("land", 20.1) + e("land", 40.3)
    reverse = e("land", 40.3 - 20.1) - e("sea", 40.3 - 20.1) + e("sea", 40.3)
    assert table.e_dbu[2] == pytest.approx((forward + reverse) / 2, rel=0, abs=1e-12)
    assert list(table.representation) == ["contour_integral", "contour_integral", "", ""]
    assert np.all(table.error_estimate < 1e-12) and table.within_domain.all()
    assert terra.mixed_path(1.0, path, d_km=[10.0]).representation is None


@pytest.mark.parametrize("sections, d_km, message", [
    ([], [], "a mixed path needs at least one section"),
    ([("sea", -5.0)], [], "section length must be > 0 km, got -5"),
    ([("sea", 100.0)], [10.0, -5.0], "distance must be > 0 km, got -5"),
    ([("marsh", 5.0)], [], 'unknown ground "marsh"; the grounds are ' + ", ".join(terra.GROUNDS)),
])
def test_refused_paths(sections, d_km, message):
    with pytest.raises(ValueError) as refused:
        terra.mixed_path(1.0, sections, d_km=d_km)
    assert str(refused.value) == message
