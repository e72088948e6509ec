#!/usr/bin/env bash
# Retakes the README's picture of the main window (demo informant, two periods) under the
# offscreen platform: docs/main-window.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/picture -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/picture --parallel "$(nproc)" --target test_app
QT_QPA_PLATFORM=offscreen SORTEVAL_PICTURE="$PWD/docs/main-window.png" \
    build/picture/tests/test_app --gtest_filter='MainWindowTest.PeriodWindowShowsWholeInsideTheMainWindow'
