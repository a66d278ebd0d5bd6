#!/usr/bin/env bash
# Scrolling a long page, and what it costs: starts the demo on a private
# Xvfb screen with the sample site's longest page (a chapter of the teachers'
# handbook, about 30,000 pixels tall), gives the page the keyboard as a user
# does (a click on its margin) and scrolls it with real keys (xdotool):
#   fast      40 Page Downs, 25 ms apart;
#   held      Down held for 3 s (the X server's own key repeat);
#   reading   30 Page Downs, one each 300 ms (a reader's pace; 30 stay
#             above the page's end).
# For each it prints, as medians of the repetitions:
#   lag       from the last key (its release) to the last change of the
#             page's pixels (negative: the page was still before the last key);
#   still     from the last key to the last change of the window's pixels,
#             once nothing has changed for 3 s: the page's overlay scroll
#             bar waits about 2 s after the page has stopped and then fades
#             out for about 2 s more;
#   first     from the first key to the first change of the page;
#   frames    how many different pictures of the page were shown;
#   CPU       user and system seconds of the program's whole process tree
#             (web and network processes, sandbox helpers), from the first
#             key until the window is still.
# The pixels are watched by screen_watch (built with the tests), which the
# X server tells of every drawing: the frame's window, and in it the page,
# which is the window less its right 24 pixels (the page's scroll bar) and
# its bottom 24 (the status bar, where the pointer rests). Each repetition
# starts the program afresh, the settings interleaved. Then it runs
# tools/memory_pss.sh for each setting: memory per page of one site, of ten
# sites and of ten big pages, so that one run shows both sides of the trade.
#
#   tools/scroll_bench.sh [-b build dir] [-s screen] [-r repetitions] [-a settings] [-M]
#   e.g. tools/scroll_bench.sh -b build -s 1920x1080 -r 3 -a default,always
#     -a  values of QHF_HARDWARE_ACCELERATION to compare, comma-separated;
#         "default" runs without it. Without -a: the environment's value.
#     -M  without the memory cases.
set -euo pipefail
here=$(dirname "$0")
build=build
screen=1920x1080
reps=3
settings=${QHF_HARDWARE_ACCELERATION:-default}
memory=1
while getopts "b:s:r:a:M" o; do
  case $o in
    b) build=$OPTARG ;;
    s) screen=$OPTARG ;;
    r) reps=$OPTARG ;;
    a) settings=$OPTARG ;;
    M) memory=0 ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
demo=$build/src/qinghefang-demo
watch=$build/src/screen_watch
for b in "$demo" "$watch"; do [[ -x $b ]] || { echo "no $b (build the demo and screen_watch)" >&2; exit 1; }; done
for t in xdotool getconf /usr/bin/python3; do command -v "$t" >/dev/null || { echo "no $t" >&2; exit 1; }; done
[[ $reps =~ ^[1-9][0-9]*$ ]] || { echo "repetitions: a number" >&2; exit 2; }
IFS=, read -r -a settings <<<"$settings"

# shellcheck source=tools/xvfb_display.sh
source "$here/xvfb_display.sh"
# shellcheck source=tools/demo_run.sh
source "$here/demo_run.sh"
qhf_start_xvfb "$screen"
tmp=$(mktemp -d /tmp/qhf-scroll-XXXXXX)
watcher=""
app=""
cleanup() {
  if [[ -n $watcher ]]; then kill "$watcher" 2>/dev/null || true; fi
  if [[ -n $app ]]; then kill "$app" 2>/dev/null || true; fi
  sleep 0.5
  kill "$xpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=$disp
hz=$(getconf CLK_TCK)
# The sample site's port, chosen here so that the long page's address can be
# given to the demo when it starts.
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
now() { date +%s.%N; }

# The frame's window, and the page in it: "x y width height" of each.
window_and_page() {
  local w="" geometry x y width height
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1 || true)
    [[ -n $w ]] && break
    sleep 0.1
  done
  [[ -n $w ]] || { echo "the demo shows no window" >&2; exit 1; }
  geometry=$(xdotool getwindowgeometry --shell "$w")
  x=$(sed -n 's/^X=//p' <<<"$geometry") y=$(sed -n 's/^Y=//p' <<<"$geometry")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry") height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  echo "$x $y $width $height $x $y $((width - 24)) $((height - 24))"
}

# start_watch / stop_watch: screen_watch on the window and the page, into $tmp/watch.
start_watch() {
  : >"$tmp/watch"
  # shellcheck disable=SC2086  # two rectangles, eight numbers
  "$watch" $areas >"$tmp/watch" &
  watcher=$!
  for _ in $(seq 100); do grep -q '^ready' "$tmp/watch" && return; sleep 0.05; done
  echo "screen_watch did not start" >&2
  exit 1
}
stop_watch() {
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  watcher=""
}
# The time of the last change of the window so far, or 0.
last_change() { grep -v '^ready' "$tmp/watch" | tail -n 1 | cut -d' ' -f1 | grep . || echo 0; }

# settle <since>: waits until the window has not changed for 3 s since
# <since> or its last change after it (at most 90 s); false when it never does.
settle() {
  local since=$1
  for _ in $(seq 1800); do
    awk -v t="$(now)" -v l="$(last_change)" -v s="$since" 'BEGIN { exit !(t - (l > s ? l : s) >= 3) }' && return 0
    sleep 0.05
  done
  return 1
}

# keys_fast, keys_held, keys_reading: the cases' keys; each prints the time
# of its first and of its last key.
keys_fast() {
  local first last
  first=$(now)
  # shellcheck disable=SC2046  # forty words
  xdotool key --delay 25 $(printf 'Page_Down %.0s' $(seq 40))
  last=$(now)
  echo "$first $last"
}
keys_held() {
  local first last
  first=$(now)
  xdotool keydown Down
  sleep 3
  xdotool keyup Down
  last=$(now)
  echo "$first $last"
}
keys_reading() {
  local first last
  first=$(now)
  for _ in $(seq 30); do
    xdotool key Page_Down
    last=$(now)
    sleep 0.3
  done
  echo "$first $last"
}

# run_case <name>: from the top of the page, quiet, the case's keys; appends
# "lag first frames cpu" to $tmp/<setting>-<name>.
run_case() {
  local name=$1 first last c0 c1
  start_watch
  xdotool key Home
  settle "$(now)" || { echo "$name: the page never went still before the keys" >&2; exit 1; }
  c0=$(qhf_cpu_ticks "$app")
  read -r first last <<<"$("keys_$name")"
  settle "$last" || { echo "$name: the page was still changing 90 s after the last key" >&2; exit 1; }
  c1=$(qhf_cpu_ticks "$app")
  stop_watch
  awk -v t0="$first" -v t1="$last" -v c="$((c1 - c0))" -v hz="$hz" '
    $1 != "ready" && $1 >= t0 { still = $1 }
    $1 != "ready" && $1 >= t0 && $2 == 1 { if (!n++) firstChange = $1; lastChange = $1 }
    END {
      if (!n) exit 1
      printf "%.3f %.3f %.3f %d %.2f\n", lastChange - t1, still - t1, firstChange - t0, n, c / hz
    }' "$tmp/watch" >>"$tmp/$setting-$name" ||
    { echo "$name: the page never moved (did it have the keyboard?)" >&2; exit 1; }
}

cases=(fast held reading)
declare -A caption=([fast]="40 Page Downs 25 ms apart" [held]="Down held 3 s" [reading]="30 Page Downs 300 ms apart")
for rep in $(seq "$reps"); do
  for setting in "${settings[@]}"; do
    vars=()
    [[ $setting == default ]] || vars=(QHF_HARDWARE_ACCELERATION="$setting")
    # The demo's home page first, then the long page, which becomes the active page.
    qhf_start_demo "$demo" "$tmp/run-$rep-$setting" "${vars[@]}" QHF_DEMO_PORT="$port" -- \
      "http://127.0.0.1:$port/manual/1"
    qhf_wait_cpu_quiet "$app" 40
    read -r -a box <<<"$(window_and_page)"
    areas="${box[*]}"
    # The keyboard to the page: a click on its left margin, then the pointer
    # to rest on the status bar.
    xdotool mousemove $((box[0] + 8)) $((box[1] + box[3] / 2)) click 1
    xdotool mousemove $((box[0] + box[2] - 12)) $((box[1] + box[3] - 12))
    for c in "${cases[@]}"; do run_case "$c"; done
    qhf_stop_demo
    echo "repetition $rep, $setting: done" >&2
  done
done

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
echo "scrolling: screen $screen, the handbook's chapter 1 (/manual/1), $reps repetitions, medians"
printf '%-9s  %-28s  %7s  %7s  %7s  %6s  %6s\n' setting case "lag s" "still s" "first s" frames "CPU s"
for setting in "${settings[@]}"; do
  for c in "${cases[@]}"; do
    results=$tmp/$setting-$c
    printf '%-9s  %-28s  %7.2f  %7.2f  %7.2f  %6.0f  %6.2f\n' "$setting" "${caption[$c]}" \
      "$(cut -d' ' -f1 "$results" | median)" "$(cut -d' ' -f2 "$results" | median)" \
      "$(cut -d' ' -f3 "$results" | median)" "$(cut -d' ' -f4 "$results" | median)" \
      "$(cut -d' ' -f5 "$results" | median)"
  done
done

((memory)) || exit 0
for setting in "${settings[@]}"; do
  echo
  echo "memory, $setting:"
  if [[ $setting == default ]]; then
    env -u QHF_HARDWARE_ACCELERATION "$here/memory_pss.sh" "$build" 10 "$screen"
  else
    QHF_HARDWARE_ACCELERATION=$setting "$here/memory_pss.sh" "$build" 10 "$screen"
  fi
done
