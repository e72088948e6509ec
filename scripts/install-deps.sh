#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need. As root it runs
# apt-get itself; otherwise it prints the one line to run and fails.
set -euo pipefail

packages=(
    g++ make cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libsqlcipher-dev zlib1g-dev libgtest-dev
    fonts-dejavu-core
    clang-format # the test "format"
    universal-ctags wamerican # the test "names": declarations and the English word list
    # The package tests unpack and check a .B64 with the receiver's standard tools.
    coreutils gzip mawk
    # The fuzz targets: clang only recommends the package of its fuzzer and sanitizer runtimes,
    # which the line at the end does not install.
    clang libclang-rt-dev
    # The printing test: a CUPS scheduler of its own with a PDF queue, read back as text.
    cups-daemon cups-client printer-driver-cups-pdf poppler-utils
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "Faltan paquetes. Ejecute como administrador:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
