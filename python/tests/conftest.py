"""Shared fixtures of the module's tests. They run on the package of a build
tree (PYTHONPATH=build/python), as CTest runs them."""

import os

import pytest


def program(variable):
    path = os.environ.get(variable)
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"{variable} must name a program of this build")
    return path


@pytest.fixture(scope="session")
def terra_program():
    """Path of the console program of the same build."""
    return program("TERRA_PROGRAM")


@pytest.fixture(scope="session")
def terra_batch():
    """Path of the batch command of the same build."""
    return program("TERRA_BATCH")
