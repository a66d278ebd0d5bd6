#!/usr/bin/env bash
# Memory of the running program: starts the demo (the sample site on
# 127.0.0.1) on a private Xvfb screen, opens pages through the address bar as
# a user does, and prints the proportional set size (PSS) of the whole process
# tree (the program, its web and network processes, the sandbox helpers)
# with 1 page and with N pages, in two runs of the program:
#   one site   N pages of the sample site on 127.0.0.1;
#   N sites    the first page there, the others each on a site of its own:
#              the sample site served again on 127.0.0.2, 127.0.0.3, ...
#              (qinghefang-site), each address a site to the browser.
#
#   tools/memory_pss.sh [build dir] [pages] [screen]
#   e.g. tools/memory_pss.sh build 10 1920x1080
# Each figure is the median of three readings a second apart, once the pages
# have loaded and settled. The environment reaches the program
# (QHF_HARDWARE_ACCELERATION=always measures it with compositing).
set -euo pipefail
build=${1:-build}
pages=${2:-10}
screen=${3:-1920x1080}
demo=$build/src/qinghefang-demo
sitebin=$build/site/qinghefang-site
for b in "$demo" "$sitebin"; do [[ -x $b ]] || { echo "no $b" >&2; exit 1; }; done

tmp=$(mktemp -d /tmp/qhf-mem-XXXXXX)
# shellcheck source=tools/xvfb_display.sh
source "$(dirname "$0")/xvfb_display.sh"
qhf_start_xvfb "$screen"
sites=()
cleanup() {
  if [[ -n ${app:-} ]]; then kill "$app" 2>/dev/null || true; fi
  for p in "${sites[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.5
  kill "$xpid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=$disp

# The other sites: the sample site again on 127.0.0.2 ... 127.0.0.<pages>.
roots=()
for i in $(seq 2 "$pages"); do
  "$sitebin" 0 "127.0.0.$i" >"$tmp/site$i" 2>&1 &
  sites+=($!)
done
for i in $(seq 2 "$pages"); do
  for _ in $(seq 50); do grep -q '^http' "$tmp/site$i" && break; sleep 0.1; done
  r=$(grep '^http' "$tmp/site$i" || true)
  [[ -n $r ]] || { echo "no site on 127.0.0.$i" >&2; cat "$tmp/site$i" >&2; exit 1; }
  roots+=("$r")
done

tree() {  # the program and every descendant
  local all=("$1") next=("$1") kids
  while ((${#next[@]})); do
    local found=()
    for p in "${next[@]}"; do
      kids=$(cat /proc/"$p"/task/*/children 2>/dev/null || true)
      for c in $kids; do found+=("$c"); done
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
    v=$(awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null || true)
    sum=$((sum + ${v:-0}))
  done
  echo $sum
}
main_kb() { awk '/^Pss:/ {print $2}' /proc/"$app"/smaps_rollup; }
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
reading() {
  local a b c m1 m2 m3
  a=$(pss_kb); m1=$(main_kb); sleep 1
  b=$(pss_kb); m2=$(main_kb); sleep 1
  c=$(pss_kb); m3=$(main_kb)
  echo "$(median3 "$a" "$b" "$c") $(median3 "$m1" "$m2" "$m3") $(tree "$app" | wc -w)"
}
mb() { bc -l <<<"$1/1024"; }

# One run of the program: its first page, then the other pages at the
# addresses given, typed into the address bar (HOME stands for the demo's
# own site, whose port it picks when it starts); prints one line of the table.
run() {
  local label=$1
  shift
  local run=$tmp/run-$label
  mkdir -p "$run"
  # No session bus: the demo runs alone, never handing off to a running one.
  XDG_DATA_HOME=$run/data XDG_CACHE_HOME=$run/cache XDG_RUNTIME_DIR=$run HOME=$run \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$run/no-bus" "$demo" >"$run/out" 2>"$run/err" &
  app=$!
  for _ in $(seq 100); do grep -q '^sample site:' "$run/out" 2>/dev/null && break; sleep 0.1; done
  grep -q '^sample site:' "$run/out" || { echo "the demo did not start" >&2; cat "$run/err" >&2; exit 1; }
  local home
  home=$(sed -n 's/^sample site: //p' "$run/out")
  sleep 5  # the first page loads and settles
  local one oneMain oneProcs many manyMain manyProcs
  read -r one oneMain oneProcs <<<"$(reading)"
  for address in "$@"; do
    xdotool key --clearmodifiers ctrl+l
    xdotool type --delay 2 "${address/HOME/$home}"
    xdotool key Return
    sleep 1.5
  done
  sleep 6
  read -r many manyMain manyProcs <<<"$(reading)"
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  printf '%-9s  %8.1f  %8.1f  %5d  %9.1f  %9.1f  %5d  %14.1f  %14.1f\n' "$label" "$(mb "$one")" "$(mb "$oneMain")" \
    "$oneProcs" "$(mb "$many")" "$(mb "$manyMain")" "$manyProcs" "$(bc -l <<<"($many-$one)/1024/$#")" \
    "$(bc -l <<<"($manyMain-$oneMain)/1024/$#")"
}

echo "screen $screen, $pages pages, hardware acceleration ${QHF_HARDWARE_ACCELERATION:-never}"
printf '%-9s  %8s  %8s  %5s  %9s  %9s  %5s  %14s  %14s\n' case "1: MB" main procs "$pages: MB" main procs \
  "per page: MB" main
same=()
for i in $(seq 2 "$pages"); do same+=("HOME/"); done
run "one site" "${same[@]}"
others=()
for r in "${roots[@]}"; do others+=("$r/"); done
run "$pages sites" "${others[@]}"
