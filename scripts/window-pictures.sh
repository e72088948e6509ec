#!/usr/bin/env bash
# Retakes the README's pictures under the offscreen platform, into docs/: the main window with
# the period window (demo informant, two periods), the subjects window and the commissions
# window, each as the test that drives it leaves it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/picture -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/picture --parallel "$(nproc)" --target test_app test_entry
export QT_QPA_PLATFORM=offscreen SORTEVAL_PICTURES="$PWD/docs"
build/picture/tests/test_app --gtest_filter='MainWindowTest.PeriodWindowShowsWholeInsideTheMainWindow'
build/picture/tests/test_entry --gtest_filter='VentanaObligadosTest.PeriodFiguresUnderTheGridFollowEveryChange:VentanaComisionesTest.AmountsAreGroupedAndTheAgentsTotalFollowsEveryChange'
