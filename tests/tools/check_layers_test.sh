#!/usr/bin/env bash
# The layer checker (tools/check_layers.sh) against faults planted in a copy of
# the tree: each case plants what breaks the rules of docs/architecture.md and
# expects the checker to fail and name it (file:line where one line is the
# fault), and nothing else. The tree as it is must pass first, so that no
# finding of a case is an old one.
#
#   tests/tools/check_layers_test.sh [source tree]
set -euo pipefail

source_dir="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
checker="$source_dir/tools/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
failed=0

fresh() {
    rm -rf "$tree"
    mkdir -p "$tree/docs"
    cp -r "$source_dir/src" "$tree/"
    cp "$source_dir/docs/architecture.md" "$tree/docs/"
}

# Appends a line to a file of the copy and prints where it went (file:line:).
plant() {
    local file="$tree/$1"
    mkdir -p "$(dirname "$file")"
    if [ -s "$file" ] && [ -n "$(tail -c 1 "$file")" ]; then echo >>"$file"; fi
    printf '%s\n' "$2" >>"$file"
    echo "$1:$(wc -l <"$file"):"
}

# check NAME STATUS PATTERN...: runs the checker on the copy and expects its
# exit status and a line of its output (stdout and stderr) matching each
# extended regular expression.
check() {
    local name=$1 want=$2 status=0 pattern
    shift 2
    "$checker" "$tree" >"$work/out" 2>&1 || status=$?
    if [ "$status" != "$want" ]; then
        echo "FAIL $name: exit status $status, expected $want"
        sed 's/^/    /' "$work/out"
        failed=1
        return
    fi
    for pattern in "$@"; do
        if ! grep -qE -- "$pattern" "$work/out"; then
            echo "FAIL $name: no line matches: $pattern"
            sed 's/^/    /' "$work/out"
            failed=1
            return
        fi
    done
    echo "ok   $name"
}

# A fixed string as an extended regular expression.
literal() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|/]/\\&/g'; }

fresh
check "the tree as it is keeps the rules" 0 'keep the layer rules'

# One include planted in one file: file | include | what the checker says.
while IFS='|' read -r file include says; do
    [ -n "$file" ] || continue
    fresh
    where=$(plant "$file" "$include")
    check "$include in $file" 1 "^$(literal "$where") .*$(literal "$says")\$" \
        '^check_layers: 1 include\(s\) break'
done <<'CASES'
src/platform/gtk/gtk_backend.cpp|#include <webkit2/webkit2.h>|src/platform/gtk may not include WebKit headers
src/platform/gtk/fonts.cpp|#include <jsc/jsc.h>|src/platform/gtk may not include WebKit headers
src/shell/frmMain.cpp|#include <webkit2/webkit2.h>|src/shell may not include WebKit headers
src/shell/gtk/frame_host.cpp|#include <libsoup/soup.h>|src/shell/gtk may not include WebKit headers
src/shell/frmMain.cpp|#include <gtk/gtk.h>|src/shell may not include GTK headers
src/gfx/StdFont.cpp|#include <gtk/gtk.h>|src/gfx may not include GTK headers
src/tabstrip/xsMDITabs.cpp|#include <gdk/gdk.h>|src/tabstrip may not include GTK headers
src/browser/base/address.cpp|#include <gtk/gtk.h>|src/browser/base may not include GTK headers
src/platform/gtk/fonts.cpp|#include "platform/gdi/gdi32.h"|src/platform/gtk may not include src/platform/gdi
src/platform/utf.cpp|#include "gfx/StdFont.h"|src/platform may not include src/gfx
src/tabstrip/painters/row.cpp|#include "tabstrip/xsMDITabs.h"|src/tabstrip/painters may not include src/tabstrip
src/tabstrip/strip_layout.cpp|#include "tabstrip/painters/look.h"|src/tabstrip/strip_* may not include src/tabstrip/painters
src/winsvc/CTimer.cpp|#include "gfx/CMemoryDC.h"|src/winsvc may not include src/gfx
src/shell/gtk/frame_host.cpp|#include "shell/frmMain.h"|src/shell/gtk may not include src/shell
src/browser/site.cpp|#include "shell/frmMain.h"|src/browser may not include src/shell
src/gfx/StdFont.cpp|#include "StdFont.h"|a header of the program is named by its path from src/
CASES

# A toolkit header brought in through a header of the program: WebKit planted
# in a header of the browser (allowed there) is named where the shell includes
# that header.
fresh
plant src/browser/web_browser.h '#include <webkit2/webkit2.h>' >/dev/null
check "WebKit brought into the shell through browser/web_browser.h" 1 \
    '^src/shell/[^:]+:[0-9]+: "browser/web_browser.h" brings in WebKit headers, which src/shell may not include$'

# A folder without a row.
fresh
where=$(plant src/newroom/thing.cpp '#include "platform/utf.h"')
check "a folder without a row" 1 "^$(literal "$where") src/newroom has no row in the layer rules"

# A slip in the table: a name that is no row stops the checker.
fresh
# The backquotes are the table's own, no command substitution.
# shellcheck disable=SC2016
sed -i 's/^\(| `src\/tabstrip\/painters`.*\)`tabstrip\/strip_\*`/\1`src\/tabstrip`/' "$tree/docs/architecture.md"
# shellcheck disable=SC2016
check "a name in the table that is no row" 2 'names `src/tabstrip`, which is no row of the layer rules'

# No table at all.
fresh
sed -i 's/^## Layer rules/## Rules of the layers/' "$tree/docs/architecture.md"
check "no table under its heading" 2 'no table under "## Layer rules"'

exit $failed
