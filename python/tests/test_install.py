"""cmake --install: the package below the prefix; and one version in the
batch command, the package and the CMake package config (the header's is
the batch command's: tests/version_test.cpp)."""

import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import terra


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    """A prefix that this build's Python package is installed into."""
    prefix = tmp_path_factory.mktemp("prefix")
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["TERRA_BUILD_DIR"], "--prefix", prefix,
                    "--component", "python"], check=True, capture_output=True, timeout=120)
    return prefix


def test_the_package_is_installed_below_the_prefix_and_imports_from_there(prefix):
    site = prefix / "lib" / f"python{sys.version_info.major}.{sys.version_info.minor}" / "site-packages"
    environment = {name: value for name, value in os.environ.items() if name != "PYTHONPATH"}
    run = subprocess.run([sys.executable, "-c", f"import sys; sys.path.insert(0, {str(site)!r}); import terra;"
                          "print(terra.__file__); print(terra.__version__); print(len(terra.table(1.0, d_km=[10.0])))"],
                         cwd=prefix, env=environment, capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    installed_file, version, rows = run.stdout.split()
    assert Path(installed_file) == site / "terra" / "__init__.py"
    assert (version, rows) == (terra.__version__, "1")


def test_one_version_everywhere(terra_batch):
    # The package config as the development component installs it.
    config = (Path(os.environ["TERRA_BUILD_DIR"]) / "terraConfigVersion.cmake").read_text()
    batch = subprocess.run([terra_batch, "--version"], capture_output=True, text=True, timeout=60)
    assert batch.returncode == 0
    assert re.fullmatch(r"\d+\.\d+\.\d+", terra.__version__)
    assert re.search(r'set\(PACKAGE_VERSION "([^"]*)"\)', config).group(1) == terra.__version__
    assert batch.stdout == f"terra-batch {terra.__version__}\n"
