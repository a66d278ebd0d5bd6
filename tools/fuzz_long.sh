#!/usr/bin/env bash
# Builds the fuzzers (build-fuzz/, as ./test does) and runs each for ten
# minutes, or for the given number of seconds, two at a time per two cores:
#
#   tools/fuzz_long.sh [seconds per fuzzer] [name ...]
#
# Findings are kept under build-fuzz/fuzz-findings/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
qhf_install_deps all
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DQHF_FUZZ=ON -DQHF_WITH_GTK=OFF -DQHF_WITH_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"
seconds=${1:-600}
shift $(($# > 0 ? 1 : 0))
exec tools/run_fuzzers.sh build-fuzz "$seconds" "$@"
