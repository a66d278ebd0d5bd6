# shellcheck shell=bash
# Sourced by the measuring scripts: starts a private Xvfb of the given
# screen size on the first free display from :150 and sets disp (":n") and
# xpid; exits when none starts.
#
#   source tools/xvfb_display.sh; qhf_start_xvfb 1920x1080
qhf_start_xvfb() {
  local screen=$1 n
  disp=""
  for n in $(seq 150 250); do
    [[ -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
    if [[ -e /tmp/.X11-unix/X$n ]] && kill -0 "$xpid" 2>/dev/null; then disp=":$n"; return; fi
  done
  echo "no Xvfb" >&2
  exit 1
}

# qhf_end_xvfb_on_exit: when the script ends, however it ends, the private
# Xvfb ends and the run's folder in $tmp (if any) is removed.
qhf_end_xvfb_on_exit() {
  # tmp is the sourcing script's run folder, when it has one.
  # shellcheck disable=SC2154
  trap 'sleep 0.3; kill "$xpid" 2>/dev/null || true; [[ -n ${tmp:-} ]] && rm -rf "${tmp:-}"; true' EXIT
}

# qhf_first_load <demo> <folder> [VAR=value ...]: starts the demo on $disp
# with its data, cache and runtime folders under <folder> (and the given
# variables), no session bus and no accessibility bus (so that it runs alone,
# whatever else runs),
# waits for its report of the first page loaded, ends it and
# prints the seconds from its start to that load; nothing when none came
# within 15 s. It ends the demo itself, whichever way.
qhf_first_load() {
  local demo=$1 folder=$2 t=""
  shift 2
  env -u AT_SPI_BUS_ADDRESS DISPLAY="$disp" XDG_DATA_HOME="$folder/data" XDG_CACHE_HOME="$folder/cache" XDG_RUNTIME_DIR="$folder" \
    HOME="$folder" DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" QHF_REPORT_START=1 "$@" "$demo" \
    >"$folder/out" 2>"$folder/err" &
  app=$!
  for _ in $(seq 300); do
    t=$(sed -n 's/^first page loaded after \([0-9.]*\) s$/\1/p' "$folder/err" 2>/dev/null || true)
    [[ -n $t ]] && break
    sleep 0.05
  done
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  sleep 1  # the sandbox and the engine's helpers end
  echo "$t"
}
