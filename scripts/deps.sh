#!/usr/bin/env bash
# Installs the Debian packages the program needs, or everything the tests
# need as well, and only when one of them is missing.
#   source scripts/deps.sh; qhf_install_deps           the program and the tests (./test)
#   source scripts/deps.sh; qhf_install_deps program   the program alone (./run)
set -euo pipefail

# Building and running the program.
QHF_PROGRAM_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libglib2.0-dev libpango1.0-dev libcairo2-dev libfontconfig-dev libsqlite3-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  fonts-wqy-microhei fonts-dejavu-core bubblewrap
)

# Building and running the tests, the fuzzers and the benchmarks, and
# checking the code and the package.
QHF_TEST_PACKAGES=(
  clang libclang-rt-14-dev clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick openssl poppler-utils shellcheck libxdamage-dev libxext-dev
  sway libwayland-dev libxkbcommon-dev
  desktop-file-utils dpkg-dev file locales openbox wmctrl x11-utils lintian appstream man-db
  dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher
)

qhf_install_deps() {
  local wanted=("${QHF_PROGRAM_PACKAGES[@]}")
  if [[ ${1:-all} != program ]]; then wanted+=("${QHF_TEST_PACKAGES[@]}"); fi
  local missing=()
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
