#!/usr/bin/env bash
# Checks that every C++ file of the program, its tests, benchmarks, fuzzers
# and sample site is formatted as .clang-format says. Each file that is not
# is printed with the first of its differences; the exit status is 1 when
# there is any, 0 otherwise.
#
#   tools/check_format.sh          check
#   tools/check_format.sh --fix    format the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz site tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! out=$(clang-format --dry-run --Werror "$f" 2>&1); then
    echo "$out" | head -3
    bad=$((bad + 1))
  fi
done
if ((bad)); then
  echo "check_format: $bad file(s) differ from .clang-format (tools/check_format.sh --fix formats them)"
  exit 1
fi
echo "check_format: ${#files[@]} files keep .clang-format"
