#!/usr/bin/env bash
# Start to the first page loaded: starts the demo (the sample site on
# 127.0.0.1) on a private Xvfb screen with fresh data and cache folders,
# several times, and prints the time from the start of the program's process
# to the end of the first page's load (the program reports it when
# QHF_REPORT_START is set), each run and the median.
#
#   tools/start_time.sh [build dir] [runs] [screen]
#   e.g. tools/start_time.sh build 9 1920x1080
set -euo pipefail
build=${1:-build}
runs=${2:-9}
screen=${3:-1920x1080}
demo=$build/src/qinghefang-demo
[[ -x $demo ]] || { echo "no $demo" >&2; exit 1; }

# shellcheck source=tools/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
qhf_start_xvfb "$screen"
tmp=""
qhf_end_xvfb_on_exit

times=()
for i in $(seq "$runs"); do
  tmp=$(mktemp -d /tmp/qhf-start-XXXXXX)
  t=$(qhf_first_load "$demo" "$tmp")
  rm -rf "$tmp" 2>/dev/null || true
  tmp=""
  [[ -n $t ]] || { echo "run $i: no first page within 15 s" >&2; exit 1; }
  echo "run $i: $t s"
  times+=("$t")
done
printf 'median: %s s\n' "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
