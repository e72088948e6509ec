#!/usr/bin/env bash
# Retakes the pictures of the README and docs/ under the offscreen platform, into docs/, each as
# the test that drives its window leaves it: the main window with the period window (demo
# informant, two periods), the period window adding a year that copies another's agents, the
# subjects and commissions windows, the question before a restore, and, on a 1024 x 768 screen,
# the media window, the report viewer on the informed-subjects listing, on the summary with its
# chart and on the differences with the last filing, the import window previewing a file (chosen
# in its dialog, and dropped on the subjects window) and a line opened from the import's error
# listing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/picture -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/picture --parallel "$(nproc)" --target test_app test_entry test_filing test_reports \
    test_import test_periods
export SORTEVAL_PICTURES="$PWD/docs"
QT_QPA_PLATFORM=offscreen build/picture/tests/test_app \
    --gtest_filter='MainWindowTest.PeriodWindowShowsWholeInsideTheMainWindow:BackupCommandsTest.ABackupRestoredFromTheMenusGivesBackEveryPeriod'
QT_QPA_PLATFORM=offscreen build/picture/tests/test_periods \
    --gtest_filter='PeriodCopyTest.TheCopyIsOfferedWhileAddingAPeriodWithMovements'
QT_QPA_PLATFORM=offscreen build/picture/tests/test_entry \
    --gtest_filter='VentanaObligadosTest.PeriodFiguresUnderTheGridFollowEveryChangeAfterTheRowsArePainted:VentanaComisionesTest.AmountsAreGroupedAndTheAgentsTotalFollowsEveryChange'

screen=$(mktemp --suffix=.json)
trap 'rm -f "$screen"' EXIT
cat >"$screen" <<'JSON'
{"screens": [{"name": "Pantalla", "x": 0, "y": 0, "width": 1024, "height": 768,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
JSON
export QT_QPA_PLATFORM="offscreen:configfile=$screen"
build/picture/tests/test_filing \
    --gtest_filter='frmSoportesTest.FitsTheScreenWithEveryTextWhole:ResumenComisionesTest.EveryMonthsBarAddsUpToTheTablesMonthTotal:DifferencesCommandTest.OffersTheLastFilingAndListsWhatChanged'
build/picture/tests/test_reports --gtest_filter='FrmListadoTest.SubjectsListingShowsWholeInTheViewer'
build/picture/tests/test_import \
    --gtest_filter='FrmImportacionTest.PreviewCutsTheFirstLinesByTheLayoutAndNamesTheDecoding:FrmLineaImportadaTest.AnErrorOpensItsLineUnderTheRulerWithTheFieldMarked:DroppedFileTest.*'
