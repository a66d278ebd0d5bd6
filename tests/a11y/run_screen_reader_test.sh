#!/usr/bin/env bash
# Runs the browser on the sample site under a private X server and a private
# D-Bus session (its own accessibility bus, so no other program's is
# touched), and the screen reader client against it.
#
#   run_screen_reader_test.sh <build dir> <source dir>
set -euo pipefail
build=$1
src=$2
demo="$build/src/qinghefang-demo"
[[ -x $demo ]] || { echo "no $demo" >&2; exit 1; }

XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
# The program's data and cache of this run only: never the user's pages or session.
export XDG_DATA_HOME="$XDG_RUNTIME_DIR/data" XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache"
source "$src/tools/xvfb_display.sh"
qhf_start_xvfb 1280x900
trap 'kill "$xpid" 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT

unset NO_AT_BRIDGE GTK_MODULES DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export DISPLAY=$disp QHF_DEMO="$demo" QHF_CLIENT="$src/tests/a11y/screen_reader_client.py"
export QHF_LOG="$XDG_RUNTIME_DIR/demo.log"
# The bus daemons' notes (fd limits, service activation) are not the test's.
status=0
dbus-run-session -- bash -c '
  "$QHF_DEMO" >"$QHF_LOG" 2>&1 &
  demo=$!
  /usr/bin/python3 "$QHF_CLIENT" "$(basename "$QHF_DEMO")"
  rc=$?
  if ! kill -0 "$demo" 2>/dev/null; then echo "the program is gone:"; cat "$QHF_LOG"; rc=1; fi
  kill "$demo" 2>/dev/null; wait "$demo" 2>/dev/null
  exit $rc' 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2) || status=$?
exit $status
