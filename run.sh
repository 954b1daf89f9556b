#!/usr/bin/env bash
# Sets up the machine, builds Veltranova and starts it. Arguments go to the program (e.g. -setup).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELTRANOVA_BUILD_TESTS=OFF -DVELTRANOVA_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/program/Veltranova "$@"
