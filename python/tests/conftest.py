"""Shared fixtures of the module's tests. They run on the package of a build
tree (PYTHONPATH=build/python), as CTest runs them."""

import os

import pytest


@pytest.fixture(scope="session")
def terra_program():
    """Path of the console program of the same build."""
    path = os.environ.get("TERRA_PROGRAM")
    if not path or not os.access(path, os.X_OK):
        pytest.fail("TERRA_PROGRAM must name the console program of this build")
    return path
