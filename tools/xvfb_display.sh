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
