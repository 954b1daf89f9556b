#!/usr/bin/env bash
# Sets up the machine, builds Veltranova with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
WERROR=OFF
if [ "${CI:-}" = "true" ]; then WERROR=ON; fi
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DVELTRANOVA_WERROR=$WERROR
cmake --build build-tests -j"$(nproc)"
cd build-tests
ctest --output-on-failure -j"$(nproc)" --timeout 300 "$@"
