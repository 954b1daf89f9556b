#!/usr/bin/env bash
# Sets up the machine, builds Veltranova and starts it. Arguments go to the program (e.g. -setup).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# The preset "release" (CMakePresets.json): the program alone, Release, in build/.
cmake --preset release
cmake --build --preset release -j"$(nproc)"
exec build/program/Veltranova "$@"
