#!/usr/bin/env bash
# Builds the program and the batch command, installs them with the demo host database into
# build/installed/Quibel (cmake --install, as a user installs them) and starts the installed
# program for the demo informant, as the host suite would.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run build
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORTEVAL_TESTS=OFF >/dev/null
cmake --build build/demo --parallel "$(nproc)" --target dalmor dalmor-lote dalmor-lote-man
cmake --install build/demo --prefix build/installed/Quibel >/dev/null
cd build/installed/Quibel/Sorteval
exec ./dalmor "${1:-30-71234567-1}"
