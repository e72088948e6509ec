#!/usr/bin/env bash
# Retakes the README's picture of the media window (a destination chosen, one drive of each
# kind offered), headless, on a 1024 x 768 screen: docs/media-window.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/picture -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/picture --parallel "$(nproc)" --target test_filing
screen=$(mktemp --suffix=.json)
trap 'rm -f "$screen"' EXIT
cat >"$screen" <<'JSON'
{"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1024, "height": 768,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON
QT_QPA_PLATFORM="offscreen:configfile=$screen" SORTEVAL_PICTURE="$PWD/docs/media-window.png" \
    build/picture/tests/test_filing --gtest_filter='frmSoportesTest.FitsTheScreenWithEveryTextWhole'
