#!/usr/bin/env bash
# Installs the Debian packages Veltranova needs to build, run and test.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev libqt6sql6-sqlite qt6-image-formats-plugins
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libtiff-dev libgl-dev libsqlite3-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth poppler-utils fonts-dejavu-core desktop-file-utils
    libtiff-tools python3-xlrd unrtf
    clang clang-format libclang-rt-14-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
