#!/usr/bin/env bash
# Runs the browser on the sample site under a private X server and a private
# D-Bus session (its own accessibility bus, so no other program's is
# touched), and a screen reader's test against it:
#
#   run_screen_reader_test.sh <build dir> <source dir>         the AT-SPI client
#   run_screen_reader_test.sh <build dir> <source dir> orca    Orca itself, its
#       speech going to speech-dispatcher, whose only voice writes each
#       utterance to a file; the test reads what Orca said from its log
set -euo pipefail
build=$1
src=$2
mode=${3:-client}
demo="$build/src/qinghefang-demo"
[[ -x $demo ]] || { echo "no $demo" >&2; exit 1; }

XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
# The program's data and cache of this run only: never the user's pages or
# session; Orca's and speech-dispatcher's settings of this run only too.
export XDG_DATA_HOME="$XDG_RUNTIME_DIR/data" XDG_CACHE_HOME="$XDG_RUNTIME_DIR/cache"
export XDG_CONFIG_HOME="$XDG_RUNTIME_DIR/config" HOME="$XDG_RUNTIME_DIR/home"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
source "$src/tools/xvfb_display.sh"
qhf_start_xvfb 1280x900
# QHF_KEEP=<folder> keeps the run's logs there (the program's, Orca's, the speech).
trap 'kill "$xpid" 2>/dev/null; [[ -n ${QHF_KEEP:-} ]] && cp "$XDG_RUNTIME_DIR"/*.log "$XDG_RUNTIME_DIR"/*.txt "$QHF_KEEP"/ 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT

unset NO_AT_BRIDGE GTK_MODULES DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export DISPLAY=$disp QHF_DEMO="$demo" QHF_LOG="$XDG_RUNTIME_DIR/demo.log"
export PYTHONPATH="$src/tests/a11y" QHF_MODE=$mode
if [[ $mode == orca ]]; then
  export QHF_CLIENT="$src/tests/a11y/orca_speech_test.py"
  export QHF_ORCA_LOG="$XDG_RUNTIME_DIR/orca.log" QHF_SPOKEN="$XDG_RUNTIME_DIR/spoken.txt"
  # speech-dispatcher's one voice: a generic module that appends what it is
  # given to the file, a line an utterance, in UTF-8; no sound is played.
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
DefaultLanguage "zh"
AudioOutputMethod "libao"
Timeout 0
EOF
  echo "default_driver=null" >"$HOME/.libao"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/capture.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' '\$DATA' >> '$QHF_SPOKEN'"
GenericLanguage "zh" "zh" "utf-8"
GenericLanguage "zh-CN" "zh-CN" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "en-US" "en-US" "utf-8"
AddVoice "zh" "FEMALE1" "zh"
EOF
  # Orca as a user who wants to hear where they are in a list.
  mkdir -p "$XDG_CONFIG_HOME/orca"
  cat >"$XDG_CONFIG_HOME/orca/user-settings.conf" <<EOF
{"general": {"firstStart": false, "enablePositionSpeaking": true, "startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "enablePositionSpeaking": true}},
 "pronunciations": {}, "keybindings": {}}
EOF
else
  export QHF_CLIENT="$src/tests/a11y/screen_reader_client.py"
fi
# The bus daemons' notes (fd limits, service activation) are not the test's.
status=0
# The script is the inner shell's, which expands its variables itself.
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
  "$QHF_DEMO" >"$QHF_LOG" 2>&1 &
  demo=$!
  if [[ $QHF_MODE == orca ]]; then
    orca --replace -u "$XDG_CONFIG_HOME/orca" --debug-file "$QHF_ORCA_LOG" >/dev/null 2>&1 &
    orca=$!
  fi
  /usr/bin/python3 "$QHF_CLIENT" "$(basename "$QHF_DEMO")"
  rc=$?
  if ! kill -0 "$demo" 2>/dev/null; then echo "the program is gone:"; cat "$QHF_LOG"; rc=1; fi
  kill "$demo" ${orca:-} 2>/dev/null; wait "$demo" 2>/dev/null
  exit $rc' 2> >(grep -v -e "^dbus-daemon" -e "SpiRegistry daemon" >&2) || status=$?
exit $status
