"""The named grounds as the module shows them."""

import pytest

import terra


def test_grounds_by_name_with_their_constants():
    assert list(terra.GROUNDS)[:3] == ["sea-low", "sea", "fresh-water"]
    assert len(terra.GROUNDS) == 11
    sea = terra.GROUNDS["sea"]
    assert (sea.name, sea.sigma_sm, sea.eps_r) == ("sea", 5.0, 70.0)
    assert sea.description


def test_grounds_cannot_be_changed():
    with pytest.raises(TypeError):
        terra.GROUNDS["sea"] = terra.GROUNDS["land"]
    with pytest.raises(AttributeError):
        terra.GROUNDS["sea"].sigma_sm = 1.0
