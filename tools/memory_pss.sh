#!/usr/bin/env bash
# Memory of the running program: starts the demo (the sample site on
# 127.0.0.1) on a private Xvfb screen, opens pages through the address bar as
# a user does, and prints the proportional set size (PSS) of the whole process
# tree (the program, its web and network processes, the sandbox helpers)
# with 1 page and with N pages.
#
#   tools/memory_pss.sh [build dir] [pages] [screen]
#   e.g. tools/memory_pss.sh build 10 1920x1080
# Each figure is the median of three readings a second apart, once the pages
# have loaded and settled.
set -euo pipefail
build=${1:-build}
pages=${2:-10}
screen=${3:-1920x1080}
demo=$build/src/qinghefang-demo
[[ -x $demo ]] || { echo "no $demo" >&2; exit 1; }

tmp=$(mktemp -d /tmp/qhf-mem-XXXXXX)
source "$(dirname "$0")/xvfb_display.sh"
qhf_start_xvfb "$screen"
cleanup() {
  [[ -n ${app:-} ]] && kill "$app" 2>/dev/null || true
  sleep 0.5
  kill "$xpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

export DISPLAY=$disp XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache XDG_RUNTIME_DIR=$tmp HOME=$tmp
"$demo" >"$tmp/out" 2>"$tmp/err" &
app=$!
for _ in $(seq 100); do grep -q '^sample site:' "$tmp/out" 2>/dev/null && break; sleep 0.1; done
root=$(sed -n 's/^sample site: //p' "$tmp/out")
[[ -n $root ]] || { echo "the demo did not start" >&2; cat "$tmp/err" >&2; exit 1; }

tree() {  # the program and every descendant
  local all=($1) next=($1)
  while ((${#next[@]})); do
    local found=()
    for p in "${next[@]}"; do
      for c in $(cat /proc/$p/task/*/children 2>/dev/null); do found+=("$c"); done
    done
    all+=("${found[@]}")
    next=("${found[@]}")
  done
  echo "${all[@]}"
}
pss_kb() {
  local sum=0
  for p in $(tree "$app"); do
    local v
    v=$(awk '/^Pss:/ {print $2}' /proc/$p/smaps_rollup 2>/dev/null || true)
    sum=$((sum + ${v:-0}))
  done
  echo $sum
}
main_kb() { awk '/^Pss:/ {print $2}' /proc/$app/smaps_rollup; }
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
reading() {
  local a b c m1 m2 m3
  a=$(pss_kb); m1=$(main_kb); sleep 1
  b=$(pss_kb); m2=$(main_kb); sleep 1
  c=$(pss_kb); m3=$(main_kb)
  echo "$(median3 $a $b $c) $(median3 $m1 $m2 $m3) $(tree "$app" | wc -w)"
}

sleep 5  # the first page loads and settles
read -r one oneMain oneProcs <<<"$(reading)"
for i in $(seq 2 "$pages"); do
  xdotool key --clearmodifiers ctrl+l
  xdotool type --delay 2 "$root/"
  xdotool key Return
  sleep 1.5
done
sleep 6
read -r many manyMain manyProcs <<<"$(reading)"
echo "screen $screen, site $root"
printf 'pages  tree PSS MB  main PSS MB  processes\n'
printf '%5d  %11.1f  %11.1f  %9d\n' 1 "$(bc -l <<<"$one/1024")" "$(bc -l <<<"$oneMain/1024")" "$oneProcs"
printf '%5d  %11.1f  %11.1f  %9d\n' "$pages" "$(bc -l <<<"$many/1024")" "$(bc -l <<<"$manyMain/1024")" "$manyProcs"
printf 'per extra page: tree %.1f MB, main %.1f MB\n' "$(bc -l <<<"($many-$one)/1024/($pages-1)")" \
  "$(bc -l <<<"($manyMain-$oneMain)/1024/($pages-1)")"
