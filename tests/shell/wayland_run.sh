#!/usr/bin/env bash
# Runs cases of the end-to-end test program natively on Wayland, under a
# private headless sway that the program starts itself (QHF_E2E_WAYLAND=1).
#   tests/shell/wayland_run.sh build/tests/test_shell --gtest_filter=...
# sway refuses to run as root: as root the program runs as the unprivileged
# user qhf-wayland (QHF_WAYLAND_USER), made here when missing; as anyone else
# it runs as that user. A filter that selects no case fails, as does a
# compositor that cannot start.
set -euo pipefail

prog=$(readlink -f "$1")
shift

if ! cases=$("$prog" --gtest_list_tests "$@" | grep -c '^  '); then cases=0; fi
if ((cases == 0)); then
  echo "wayland_run: no test case selected by: $*" >&2
  exit 1
fi

if ! command -v sway >/dev/null; then
  echo "wayland_run: sway is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi

if [[ $(id -u) -ne 0 ]]; then
  exec env QHF_E2E_WAYLAND=1 "$prog" "$@"
fi

user=${QHF_WAYLAND_USER:-qhf-wayland}
if ! id -u "$user" >/dev/null 2>&1; then
  # Another run may make it at the same moment.
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" 2>/dev/null ||
    id -u "$user" >/dev/null
fi

# The user needs to reach and run the program. A build tree it cannot reach
# (a clone under /root, a private umask) is run from a copy: the program reads
# nothing else of the tree.
run_dir=$(mktemp -d /tmp/qhf-wayland-run-XXXXXX)
trap 'rm -rf "$run_dir"' EXIT
chmod 755 "$run_dir"
if ! runuser -u "$user" -- test -x "$prog"; then
  cp "$prog" "$run_dir/"
  chmod 755 "$run_dir/$(basename "$prog")"
  prog="$run_dir/$(basename "$prog")"
  echo "wayland_run: $user cannot reach the build tree; running a copy in $run_dir" >&2
fi
cd "$run_dir"
status=0
runuser -u "$user" -- env QHF_E2E_WAYLAND=1 "$prog" "$@" || status=$?
exit $status
