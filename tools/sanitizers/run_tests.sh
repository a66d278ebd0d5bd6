#!/usr/bin/env bash
# Runs the tests of a sanitizer build of the whole program (QHF_SANITIZE=ON,
# GTK shell and browser included): every core test, and the end-to-end tests
# below, which between them drive every room of the program under Xvfb with
# the real web engine. Any report of AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer that the suppression files here do not name ends
# the test that met it, which fails.
#
#   tools/sanitizers/run_tests.sh <build dir> [jobs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: tools/sanitizers/run_tests.sh <build dir> [jobs]}
jobs=${2:-$(nproc)}

# Start, menus, keys, the tab strip, find, the About box, the page's dialogs,
# downloads and printing, a dead and a looping web process, hostile pages,
# failed loads, the session and history. GTK's file chooser is left out: its location
# entry leaks the strings of its completion, in functions of GTK that have
# no names here, so only a suppression of all of GTK would quiet it.
end_to_end=(
  ShellTest.StartsWithOneMaximizedPageOnTheRoot
  ShellTest.ALeafClickedTwiceWithThePointerOpensTwoPages
  ShellTest.F10OpensTheFileMenuAndReturnRunsTheItemDownHighlights
  ShellTest.KeysSwitchCloseAndReopenPagesInTabOrder
  ShellTest.PointerPressesTabsAndClosesPagesInEveryDrawnStyle
  'Styles/StyledStrip.DraggingATabAcrossItsNeighbourReordersIt/.*'
  ShellTest.FindCountsStepsAndWrapsThroughTheMatchesOfTheActivePage
  ShellTest.AboutIsModalAndClosesWithEnterOrEsc
  ShellTest.PageDialogsAppearAndTheirAnswersReachThePage
  ShellTest.AFinishedDownloadIsToldListedAndShownInItsFolder
  ShellTest.CtrlPPrintsTheActivePageThroughThePrintDialog
  'Endings/DeadWebProcess.EveryPageOfItsSiteShowsTheMessageNoOtherAndRefreshRecoversThem/.*'
  BusyProcess.ALoopingPageIsToldOnEveryPageOfItsProcessAndEndingItBringsThemBack
  ShellTest.HiddenFramesCannotPutAnotherAddressOverThePage
  ShellTest.ATypedAddressWithBidiControlsShowsThemEscaped
  ShellTest.APageOpenedByAScriptMayCloseItselfOthersMayNot
  ShellTest.APageThatKeepsDownloadingIsStoppedAfterTwoRefusals
  ShellTest.FailedLoadsShowAPageOfTheProgramsOwnUnderTheFailedAddress
  ShellTest.AClosedPageReopensWithItsHistoryAndTypedText
  ShellTest.TheHistoryPageListsSearchesAndDeletesVisits
)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The accessibility bridge is left out of these runs (the accessibility
# tests run in the normal build): it keeps its bus connection to the end.
export NO_AT_BRIDGE=1

status=0
(cd "$build" && ctest --output-on-failure -j "$jobs" -L core) || status=1
pattern=$(IFS='|'; echo "^(${end_to_end[*]})\$")
pattern=${pattern//./\\.}
pattern=${pattern//\\.\*/.*}
# Whole stacks for every allocation: a suppression names a frame deep in
# the stack (a library's loader), which the fast unwinder does not reach
# through libraries built without frame pointers.
(cd "$build" && ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" \
  ctest --output-on-failure -j "$jobs" -L display -R "$pattern") || status=1
exit $status
