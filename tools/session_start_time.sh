#!/usr/bin/env bash
# Start to the active page loaded, with a session of N pages left by a run
# that did not end normally, against the same start with one page and with
# no session at all. The session file is made here (the program's own
# format: two header lines and a GVariant) with N pages of the sample site,
# the active one (the home page) in the middle; the demo restores them,
# loading only the active one. Each case runs several times, interleaved; the medians are printed.
#
#   tools/session_start_time.sh [build dir] [runs] [pages]
#   e.g. tools/session_start_time.sh build 7 50
set -euo pipefail
build=${1:-build}
runs=${2:-7}
pages=${3:-50}
demo=$build/src/qinghefang-demo
[[ -x $demo ]] || { echo "no $demo" >&2; exit 1; }

# shellcheck source=tools/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
qhf_start_xvfb 1920x1080
tmp=""
qhf_end_xvfb_on_exit

port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')

# make_session <file> <pages>: a session of <pages> pages of the sample site.
make_session() {
  /usr/bin/python3 - "$1" "$2" "$port" <<'PY'
import hashlib, sys
from gi.repository import GLib
path, n, port = sys.argv[1], int(sys.argv[2]), sys.argv[3]
paths = ["/", "/target", "/long-title", "/long", "/frame", "/reply"]
records = []
for i in range(n):
    address = "http://127.0.0.1:%s%s" % (port, paths[i % len(paths)])
    records.append((address, "page %d" % i, b"", 100, 0, 0, []))
# The active page is the home page in every case, so that the runs load the same page.
active = (n // 2) // len(paths) * len(paths)
value = GLib.Variant("(a(ssayiiia(sa(ss)))ia(ssayiiia(sa(ss)))b)", (records, active, [], False))
payload = value.get_normal_form().get_data_as_bytes().get_data()
with open(path, "wb") as f:
    f.write(b"QHFSESSION 1\n")
    f.write(("%s %d\n" % (hashlib.sha256(payload).hexdigest(), len(payload))).encode())
    f.write(payload)
PY
}

# run_once <pages>: seconds from the process's start to the active page loaded.
run_once() {
  tmp=$(mktemp -d /tmp/qhf-session-start-XXXXXX)
  mkdir -p "$tmp/data/qinghefang-browser"
  if (($1 > 0)); then make_session "$tmp/data/qinghefang-browser/session" "$1"; fi
  local t
  t=$(qhf_first_load "$demo" "$tmp" QHF_DEMO_PORT="$port")
  rm -rf "$tmp" 2>/dev/null || true
  tmp=""
  [[ -n $t ]] || { echo "no first page within 15 s ($1 pages)" >&2; exit 1; }
  echo "$t"
}

declare -A all
for i in $(seq "$runs"); do
  for n in 0 1 "$pages"; do
    t=$(run_once "$n")
    echo "run $i, session of $n pages: $t s"
    all[$n]+="$t "
  done
done
# The median of the times in $1, a list separated by spaces.
median() {
  local times
  read -ra times <<<"$1"
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}
for n in 0 1 "$pages"; do
  printf 'median, session of %s pages: %s s\n' "$n" "$(median "${all[$n]}")"
done
