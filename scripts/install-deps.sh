#!/usr/bin/env bash
# Installs the Debian packages of the groups named (all three when none is):
#   run    what the program reads besides the libraries it links, which come with the packages
#          that build it (the .deb names them itself, as its Debian release calls them)
#   build  the compiler, CMake and the libraries the program and the batch command link
#   test   what only the tests need
# The demo command asks for run and build, the test command for all three. As root it runs
# apt-get itself; otherwise it prints the one line to run and fails.
# Usage: install-deps.sh [run] [build] [test]
set -euo pipefail

run=(qt6-translations-l10n fonts-dejavu-core)
build=(g++ make cmake pkg-config qt6-base-dev qt6-base-dev-tools libsqlcipher-dev zlib1g-dev)
test=(
    libgtest-dev
    clang-format # the test "format"
    universal-ctags wamerican # the test "names": declarations and the English word list
    # The package tests unpack and check a .B64 with the receiver's standard tools.
    coreutils gzip mawk
    # The fuzz targets: clang only recommends the package of its fuzzer and sanitizer runtimes,
    # which the line at the end does not install; llvm has the symbolizer that turns a crash's
    # addresses into a readable stack.
    clang libclang-rt-dev llvm
    # The printing test: a CUPS scheduler of its own with a PDF queue, read back as text.
    cups-daemon cups-client printer-driver-cups-pdf poppler-utils
    # The installation test makes the .deb: dpkg-shlibdeps and the file types it asks for.
    dpkg-dev file
)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(run build test)
packages=()
for group in "${groups[@]}"; do
    case "$group" in
    run) packages+=("${run[@]}") ;;
    build) packages+=("${build[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *)
        echo "install-deps.sh: grupo desconocido: $group (run, build o test)." >&2
        exit 2
        ;;
    esac
done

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
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
