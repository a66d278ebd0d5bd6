#!/usr/bin/env bash
# Runs every fuzzer of a QHF_FUZZ build for a fixed time each, seeded from a
# temporary copy of fuzz/corpus/<name>/ (the repository's corpus is never
# written), two at a time per core pair, and fails on any finding.
#
#   tools/run_fuzzers.sh <build dir> <seconds per fuzzer> [name ...]
#
# A finding leaves the input that caused it and the fuzzer's output under
# <build dir>/fuzz-findings/<name>/; rerun it with
#   <build dir>/fuzz/fuzz_<name> <build dir>/fuzz-findings/<name>/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: tools/run_fuzzers.sh <build dir> <seconds> [name ...]}
seconds=${2:?usage: tools/run_fuzzers.sh <build dir> <seconds> [name ...]}
shift 2
names=("$@")
if ((${#names[@]} == 0)); then
  for f in fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
findings="$build/fuzz-findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_one() {
  local name=$1 exe="$build/fuzz/fuzz_$1" out="$work/$1"
  mkdir -p "$out/corpus"
  if [[ ! -x $exe ]]; then
    echo "fuzz_$name: not built ($exe)" >"$out/log"
    return 1
  fi
  cp -r "fuzz/corpus/$name/." "$out/corpus/" 2>/dev/null || true
  # -timeout: one input taking this long is a finding of its own.
  "$exe" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -print_final_stats=1 \
         -artifact_prefix="$out/" "$out/corpus" >"$out/log" 2>&1
}

jobs=$(nproc)
for name in "${names[@]}"; do
  mkdir -p "$work/$name"
  (if run_one "$name"; then echo 0; else echo 1; fi >"$work/$name/rc") &
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
done
wait

status=0
for name in "${names[@]}"; do
  out="$work/$name"
  if [[ $(cat "$out/rc" 2>/dev/null) == 0 ]]; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$out/log")
    printf 'fuzz_%-14s ok  %10s runs %8s exec/s\n' "$name" "${runs:-?}" "${rate:-?}"
  else
    status=1
    rm -rf "${findings:?}/$name"
    mkdir -p "$findings/$name"
    cp "$out/log" "$findings/$name/" 2>/dev/null || true
    find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
         -o -name 'oom-*' \) -exec cp {} "$findings/$name/" \;
    printf 'fuzz_%-14s FAILED, see %s\n' "$name" "$findings/$name"
    grep -E 'ERROR|property broken|runtime error|SUMMARY|not built' "$out/log" 2>/dev/null | head -5 | sed 's/^/    /'
  fi
done
exit $status
