"""cmake --install: the package below the prefix, and one version in the
header, the batch command, the package and the CMake package config."""

import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

import terra


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    """A prefix that this build's Python package and development files are installed into."""
    prefix = tmp_path_factory.mktemp("prefix")
    for component in ("python", "development"):
        subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["TERRA_BUILD_DIR"], "--prefix", prefix,
                        "--component", component], check=True, capture_output=True, timeout=120)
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


def test_one_version_everywhere(prefix, terra_batch):
    header = (next(prefix.glob("include/terra/version.hpp"))).read_text()
    numbers = [re.search(rf"^#define TERRA_VERSION_{part} (\d+)$", header, re.M).group(1)
               for part in ("MAJOR", "MINOR", "PATCH")]
    config = next(prefix.glob("lib*/**/cmake/terra/terraConfigVersion.cmake")).read_text()
    batch = subprocess.run([terra_batch, "--version"], capture_output=True, text=True, timeout=60)
    assert batch.returncode == 0
    assert re.match(r"\d+\.\d+\.\d+$", terra.__version__)
    assert ".".join(numbers) == terra.__version__
    assert re.search(r'set\(PACKAGE_VERSION "([^"]*)"\)', config).group(1) == terra.__version__
    assert batch.stdout == f"terra-batch {terra.__version__}\n"
