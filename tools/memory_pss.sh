#!/usr/bin/env bash
# Memory of the running program: starts the demo (the sample site on
# 127.0.0.1) on a private Xvfb screen, opens pages through the address bar as
# a user does, and prints the proportional set size (PSS) of the whole process
# tree (the program, its web and network processes, the sandbox helpers)
# with its first page and once the other pages are open, in three runs of
# the program:
#   one site       N pages of the sample site's home page on 127.0.0.1;
#   N sites        the first page there, the others each on a site of its own:
#                  the sample site served again on 127.0.0.2, 127.0.0.3, ...
#                  (qinghefang-site), each address a site to the browser;
#   10 big pages   the ten chapters of the sample site's handbook (/manual/1
#                  .. /manual/10, each about 30,000 pixels tall with nine
#                  pictures) opened after the first page, on its site.
#
#   tools/memory_pss.sh [build dir] [pages] [screen]
#   e.g. tools/memory_pss.sh build 10 1920x1080
# Each figure is the median of three readings a second apart, once the pages
# have loaded and settled (the tree's CPU quiet). The environment reaches the
# program (QHF_HARDWARE_ACCELERATION=always measures it with compositing).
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
# shellcheck source=tools/demo_run.sh
source "$(dirname "$0")/demo_run.sh"
qhf_start_xvfb "$screen"
sites=()
app=""
cleanup() {
  if [[ -n $app ]]; then kill "$app" 2>/dev/null || true; fi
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

pss_kb() {
  local sum=0
  for p in $(qhf_tree "$app"); do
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
  echo "$(median3 "$a" "$b" "$c") $(median3 "$m1" "$m2" "$m3") $(qhf_tree "$app" | wc -w)"
}
mb() { bc -l <<<"$1/1024"; }

# One run of the program: its first page, then the other pages at the
# addresses given, typed into the address bar (HOME stands for the demo's
# own site, whose port it picks when it starts); prints one line of the table.
run() {
  local label=$1
  shift
  qhf_start_demo "$demo" "$tmp/run-${label// /-}"
  qhf_wait_cpu_quiet "$app" 30  # the first page loads and settles
  local one oneMain oneProcs many manyMain manyProcs
  read -r one oneMain oneProcs <<<"$(reading)"
  for address in "$@"; do
    xdotool key --clearmodifiers ctrl+l
    xdotool type --delay 2 "${address/HOME/$home}"
    xdotool key Return
    sleep 1.5
  done
  qhf_wait_cpu_quiet "$app" 60
  read -r many manyMain manyProcs <<<"$(reading)"
  qhf_stop_demo
  printf '%-12s  %5d  %8.1f  %8.1f  %5d  %8.1f  %8.1f  %5d  %8.1f  %13.1f  %8.1f\n' "$label" $(($# + 1)) \
    "$(mb "$one")" "$(mb "$oneMain")" "$oneProcs" "$(mb "$many")" "$(mb "$manyMain")" "$manyProcs" \
    "$(mb "$((many - one))")" "$(bc -l <<<"($many-$one)/1024/$#")" "$(bc -l <<<"($manyMain-$oneMain)/1024/$#")"
}

echo "screen $screen, hardware acceleration ${QHF_HARDWARE_ACCELERATION:-never}; MB of PSS with the first page,"
echo "with all the pages, and what the pages after the first added, in all and each"
printf '%-12s  %5s  %8s  %8s  %5s  %8s  %8s  %5s  %8s  %13s  %8s\n' case pages "first MB" main procs "all MB" \
  main procs "added MB" "per page: MB" main
same=()
for i in $(seq 2 "$pages"); do same+=("HOME/"); done
run "one site" "${same[@]}"
others=()
for r in "${roots[@]}"; do others+=("$r/"); done
run "$pages sites" "${others[@]}"
big=()
for i in $(seq 10); do big+=("HOME/manual/$i"); done
run "10 big pages" "${big[@]}"
