#!/usr/bin/env bash
# Runs shellcheck over every shell script of the repository: ./run, ./test,
# .ci/run, and each file under scripts/, tools/ and tests/ named *.sh or
# starting with a shell's #! line. Sourced files are followed (-x). Prints
# what shellcheck finds; the exit status is 1 when it finds anything.
#
#   tools/check_shell.sh
set -euo pipefail
cd "$(dirname "$0")/.."

command -v shellcheck >/dev/null || { echo "check_shell: shellcheck is not installed (scripts/deps.sh)" >&2; exit 2; }

is_shell_script() {
    case "$1" in
        *.sh) return 0 ;;
    esac
    head -n 1 "$1" | grep -qE '^#!.*[/ ](ba|da)?sh([[:space:]]|$)'
}

scripts=()
for f in run test .ci/run; do
    if [ -f "$f" ]; then scripts+=("$f"); fi
done
while IFS= read -r f; do
    if is_shell_script "$f"; then scripts+=("$f"); fi
done < <(find scripts tools tests -type f | sort)

if shellcheck -x "${scripts[@]}"; then
    echo "check_shell: ${#scripts[@]} shell scripts pass shellcheck"
else
    echo "check_shell: shellcheck finds faults in the scripts above (fix them, or disable a check on its line with the reason)"
    exit 1
fi
