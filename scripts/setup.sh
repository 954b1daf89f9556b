#!/usr/bin/env bash
# Installs the Debian packages Veltranova needs to build, run and test.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
    # The build (pkg-config also for tools/make_logos.cpp); Qt's Charts module needs Qt's OpenGL
    # modules, its Gui module the OpenGL headers (libgl-dev).
    cmake g++ make pkg-config
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev libqt6sql6-sqlite qt6-image-formats-plugins
    qt6-multimedia-dev
    libtiff-dev libgl-dev libsqlite3-dev
    libbenchmark-dev
    # The tests: the sheet's font, the launcher check, and the programs that open the exported
    # files (pdfinfo, pdftotext, tiffinfo, xlrd, unrtf; Pillow in the end-to-end suite).
    poppler-utils fonts-dejavu-core desktop-file-utils
    libtiff-tools python3-xlrd unrtf
    # The end-to-end suite: its own X display, key presses and the accessibility tree.
    xvfb xdotool dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-pil locales
    # CI: the sanitizer and fuzz build, the house format, llvm-symbolizer for the sanitizers' traces.
    clang clang-format libclang-rt-14-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The end-to-end tests run the program under Italian too.
if ! locale -a 2>/dev/null | grep -qix 'it_IT.utf8'; then
    echo "Generating the locale it_IT.UTF-8"
    $SUDO sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen || echo 'it_IT.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
fi
