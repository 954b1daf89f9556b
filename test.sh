#!/usr/bin/env bash
# Sets up the machine, builds Veltranova with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
# The preset "tests" (CMakePresets.json): Debug in build-tests/.
cmake --preset tests -DVELTRANOVA_WERROR=$WERROR
cmake --build --preset tests -j"$(nproc)"
cd build-tests
ctest --output-on-failure -j"$(nproc)" --timeout 300 "$@"
