#!/usr/bin/env bash
# Checks every #include under src/ against the layer rules written down in
# docs/architecture.md ("Layer rules"): a folder includes only its own layer
# and the layers below it, and GTK or WebKit headers only where the rules let
# it, whether it names them itself or gets them through a header of the
# program. Each offending include is printed as file:line; the exit status is
# 1 when there is any, 0 otherwise.
#
#   tools/check_layers.sh [source tree]      (default: this checkout)
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
[ -d src ] || { echo "check_layers: no src/ under $root" >&2; exit 2; }

# file:line:text of every include line, paths relative to the tree.
includes=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src || true)

printf '%s\n' "$includes" | awk '
# The layer a path under src/ (a file, or what an include names) belongs to;
# "" for what is no part of the program (the C++ library, GLib, ...) and "?"
# for a folder of the program that has no rule yet.
function layer(p) {
    if (p ~ /^platform\/gdi\//) return "platform/gdi"
    if (p ~ /^platform\/gtk\//) return "platform/gtk"
    if (p ~ /^browser\/base\/[^\/]+$/) return "browser/base"
    if (p ~ /^browser\/[^\/]+$/) return "browser"
    if (p ~ /^platform\/[^\/]+$/) return "platform"
    if (p ~ /^shell\/gtk\//) return "shell/gtk"
    if (p ~ /^shell\/[^\/]+$/) return "shell"
    if (p ~ /^tabstrip\/(strip_state|strip_layout)\.(h|cpp)$/) return "tabstrip/value"
    if (p ~ /^tabstrip\/painters\/[^\/]+$/) return "tabstrip/painters"
    if (p ~ /^tabstrip\/[^\/]+$/) return "tabstrip"
    if (p ~ /^(gfx|winsvc|app)\/[^\/]+$/ || p ~ /^site\//) { split(p, part, "/"); return part[1] }
    if (p ~ /^(platform|shell|tabstrip|gfx|winsvc|app|browser)\//) return "?"
    return ""
}
# The toolkit a header outside the program belongs to, "" for none.
function toolkit(p) {
    if (p ~ /^(gtk|gdk|gdk-pixbuf|atk)\//) return "GTK"
    if (p ~ /^(webkit2|webkit|jsc|JavaScriptCore|libsoup)\//) return "WebKit"
    return ""
}
function has(list, word) { return index(" " list " ", " " word " ") > 0 }
BEGIN {
    # What each layer may include of the program; every layer includes itself.
    may["platform"] = "platform"
    may["platform/gdi"] = "platform platform/gdi"
    may["gfx"] = "platform platform/gdi gfx"
    may["winsvc"] = "platform winsvc"
    may["tabstrip/value"] = "platform platform/gdi gfx tabstrip/value"
    may["tabstrip/painters"] = "platform platform/gdi gfx tabstrip/value tabstrip/painters"
    may["tabstrip"] = "platform platform/gdi gfx winsvc tabstrip/value tabstrip/painters tabstrip"
    may["platform/gtk"] = "platform platform/gdi platform/gtk"
    may["browser/base"] = "browser/base"
    may["browser"] = "platform platform/gdi platform/gtk browser/base browser"
    may["shell/gtk"] = "platform platform/gdi platform/gtk shell/gtk"
    may["shell"] = "platform platform/gdi gfx winsvc tabstrip/value tabstrip/painters tabstrip platform/gtk browser/base browser shell/gtk shell"
    may["app"] = "platform platform/gdi gfx winsvc tabstrip/value tabstrip/painters tabstrip platform/gtk browser/base browser shell/gtk shell app site"
    # Which toolkits each layer may include; the others include none.
    kits["platform/gtk"] = "GTK"
    kits["browser"] = "GTK WebKit"
    kits["shell/gtk"] = "GTK"
    kits["shell"] = "GTK"
    kits["app"] = "GTK"
    n = 0
}
$0 != "" {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    if (!match(text, /[<"][^>"]+[>"]/)) next
    n++
    F[n] = file; L[n] = line
    T[n] = substr(text, RSTART + 1, RLENGTH - 2)
    angle[n] = substr(text, RSTART, 1) == "<"
    src = file; sub(/^src\//, "", src)
    kit = toolkit(T[n])
    if (kit != "" && !has(brings[src], kit)) brings[src] = brings[src] " " kit
}
END {
    # What a header of the program brings in, through the headers it includes.
    do {
        changed = 0
        for (i = 1; i <= n; i++) {
            src = F[i]; sub(/^src\//, "", src)
            k = split(brings[T[i]], got, " ")
            for (j = 1; j <= k; j++)
                if (!has(brings[src], got[j])) { brings[src] = brings[src] " " got[j]; changed = 1 }
        }
    } while (changed)

    bad = 0
    for (i = 1; i <= n; i++) {
        src = F[i]; sub(/^src\//, "", src)
        own = layer(src)
        where = F[i] ":" L[i] ": "
        shown = angle[i] ? "<" T[i] ">" : "\"" T[i] "\""
        if (own == "?" || own == "") {
            dir = F[i]; sub(/\/[^\/]*$/, "", dir)
            print where dir " has no layer rules yet (docs/architecture.md, tools/check_layers.sh)"
            bad++
            continue
        }
        kit = toolkit(T[i])
        if (kit != "") {
            if (!has(kits[own], kit)) {
                print where shown ": src/" own " may not include " kit " headers"
                bad++
            }
            continue
        }
        target = layer(T[i])
        if (target == "") {
            # The checker follows only paths from src/, the way the program
            # names its own headers.
            if (!angle[i]) {
                print where shown ": a header of the program is named by its path from src/"
                bad++
            }
            continue
        }
        if (target == "?") {
            print where shown ": names a folder without layer rules"
            bad++
            continue
        }
        if (!has(may[own], target)) {
            print where shown ": src/" own " may not include src/" target
            bad++
            continue
        }
        k = split(brings[T[i]], got, " ")
        for (j = 1; j <= k; j++)
            if (!has(kits[own], got[j])) {
                print where shown " brings in " got[j] " headers, which src/" own " may not include"
                bad++
            }
    }
    if (bad) {
        print "check_layers: " bad " include(s) break the layer rules (docs/architecture.md, Layer rules)"
        exit 1
    }
    print "check_layers: " n " includes in src/ keep the layer rules"
}'
