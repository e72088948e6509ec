#!/usr/bin/env bash
# Builds the program and the batch command beside it, lays out the demo installation and
# starts the program for the demo informant, as the host suite would.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/demo --parallel "$(nproc)" --target dalmor dalmor-lote
cd build/demo/demo/Quibel/Sorteval
exec ./dalmor "${1:-30-71234567-1}"
