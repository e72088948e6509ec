#!/usr/bin/env bash
# Retakes the pictures of the README and docs/ under the offscreen platform, into docs/, each as
# the test that drives its window leaves it: the main window with the period window (demo
# informant, two periods), the subjects and commissions windows, and, on a 1024 x 768 screen, the
# media window, the report viewer on the informed-subjects listing, the import window previewing
# a file and a line opened from the import's error listing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/picture -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/picture --parallel "$(nproc)" --target test_app test_entry test_filing test_reports \
    test_import
export SORTEVAL_PICTURES="$PWD/docs"
QT_QPA_PLATFORM=offscreen build/picture/tests/test_app \
    --gtest_filter='MainWindowTest.PeriodWindowShowsWholeInsideTheMainWindow'
QT_QPA_PLATFORM=offscreen build/picture/tests/test_entry \
    --gtest_filter='VentanaObligadosTest.PeriodFiguresUnderTheGridFollowEveryChangeAfterTheRowsArePainted:VentanaComisionesTest.AmountsAreGroupedAndTheAgentsTotalFollowsEveryChange'

screen=$(mktemp --suffix=.json)
trap 'rm -f "$screen"' EXIT
cat >"$screen" <<'JSON'
{"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1024, "height": 768,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$screen"
build/picture/tests/test_filing --gtest_filter='frmSoportesTest.FitsTheScreenWithEveryTextWhole'
build/picture/tests/test_reports --gtest_filter='FrmListadoTest.SubjectsListingShowsWholeInTheViewer'
build/picture/tests/test_import \
    --gtest_filter='FrmImportacionTest.PreviewCutsTheFirstLinesByTheLayoutAndNamesTheDecoding:FrmLineaImportadaTest.AnErrorOpensItsLineUnderTheRulerWithTheFieldMarked'
