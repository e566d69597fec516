#!/usr/bin/env bash
# Installs, from Debian's packages, what the build and the tests need and this
# machine lacks. Quiet and quick when everything is there already.
# The Python module is built for and tested with Debian's interpreter,
# /usr/bin/python3 (another python3 earlier on PATH may have no numpy).
set -euo pipefail
packages=(
  cmake g++ libgtest-dev libgmock-dev   # the program and its GoogleTest suite
  libcli11-dev                          # argument parsing of terra-batch
  python3-dev pybind11-dev python3-numpy python3-pytest python3-matplotlib  # the Python module and its tests
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing from Debian: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
