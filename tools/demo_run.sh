# shellcheck shell=bash
# Sourced by the measuring scripts (after xvfb_display.sh): the demo started
# alone on the private screen, and the process tree it makes.
#
#   source tools/demo_run.sh
#   qhf_start_demo build/src/qinghefang-demo /tmp/run [VAR=value ...] -- [address ...]
#   qhf_tree "$app"; qhf_cpu_ticks "$app"; qhf_wait_cpu_quiet "$app"

# qhf_start_demo <demo> <folder> [VAR=value ...] [-- address ...]: starts the
# demo on $disp with its data, cache and runtime folders under <folder>, no
# session bus and no accessibility bus (so that it runs alone, whatever else
# runs), the given variables and addresses; sets app (its process) and home
# (its sample site's root) once the site is up. Exits when it does not start.
qhf_start_demo() {
  local demo=$1 folder=$2 vars=()
  shift 2
  while (($#)) && [[ $1 != -- ]]; do vars+=("$1"); shift; done
  (($#)) && shift
  mkdir -p "$folder"
  # disp is the screen of qhf_start_xvfb (xvfb_display.sh).
  # shellcheck disable=SC2154
  env -u AT_SPI_BUS_ADDRESS DISPLAY="$disp" XDG_DATA_HOME="$folder/data" XDG_CACHE_HOME="$folder/cache" \
    XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$folder" HOME="$folder" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" "${vars[@]}" "$demo" "$@" >"$folder/out" 2>"$folder/err" &
  app=$!
  for _ in $(seq 150); do grep -q '^sample site:' "$folder/out" 2>/dev/null && break; sleep 0.1; done
  home=$(sed -n 's/^sample site: //p' "$folder/out")
  [[ -n $home ]] || { echo "the demo did not start" >&2; cat "$folder/err" >&2; exit 1; }
}

# qhf_stop_demo: ends the demo started last and waits for it.
qhf_stop_demo() {
  [[ -n ${app:-} ]] || return 0
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  sleep 1  # the sandbox and the engine's helpers end
}

# qhf_tree <pid>: the process and every descendant (the web and network
# processes and the sandbox's helpers among them).
qhf_tree() {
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

# qhf_cpu_ticks <pid>: the CPU time of the whole tree in clock ticks: user and
# system time of each process, with that of its children that have ended
# (so that a helper that ends between two readings is still counted).
qhf_cpu_ticks() {
  local p sum=0 stat fields
  for p in $(qhf_tree "$1"); do
    # The fields after the command's name, which may hold spaces.
    stat=$(sed 's/^.*) //' /proc/"$p"/stat 2>/dev/null) || continue
    read -r -a fields <<<"$stat"
    ((${#fields[@]} > 14)) || continue
    sum=$((sum + fields[11] + fields[12] + fields[13] + fields[14]))
  done
  echo "$sum"
}

# qhf_wait_cpu_quiet <pid> [most seconds]: waits until the tree has used less
# than 5% of a core in each of two seconds in a row (the pages have loaded
# and settled), at most the given seconds (30).
qhf_wait_cpu_quiet() {
  local before now quiet=0 hz
  hz=$(getconf CLK_TCK)
  before=$(qhf_cpu_ticks "$1")
  for _ in $(seq "${2:-30}"); do
    sleep 1
    now=$(qhf_cpu_ticks "$1")
    if (((now - before) * 20 < hz)); then quiet=$((quiet + 1)); else quiet=0; fi
    before=$now
    ((quiet < 2)) || return 0
  done
}
