#!/usr/bin/env bash
# Checks every #include under src/ against the layer rules of the table in
# docs/architecture.md ("## Layer rules"), the one place they are written: a
# folder includes only its own layer and the layers its row names, and GTK or
# WebKit headers only where its row says yes, whether it names them itself or
# gets them through a header of the program. A file or an include in a folder
# of src/ that has no row is named too. Each offending include is printed as
# file:line; the exit status is 1 when there is any, 2 when the table cannot
# be read, 0 otherwise.
#
#   tools/check_layers.sh [source tree]      (default: this checkout)
#
# The table's rows: the first `path` of the Folder cell names the layer (a
# folder, whose own files it holds, or a file pattern with *, which takes
# those files from their folder's row); the second cell names the layers it
# may include, by that path without src/ ("all of the above" for every row
# above it, a name ending in / for a folder of the program outside src/);
# the GTK / GDK and WebKit cells say yes or no.
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
[ -d src ] || { echo "check_layers: no src/ under $root" >&2; exit 2; }
doc=docs/architecture.md
[ -f "$doc" ] || { echo "check_layers: no $doc under $root" >&2; exit 2; }

# file:line:text of every include line, paths relative to the tree.
includes=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src || true)
# The folders of src/, relative to it.
dirs=$(cd src && find . -mindepth 1 -type d | sed 's|^\./||' | tr '\n' ' ')

printf '%s\n' "$includes" | awk -v dirs="$dirs" -v doc="$doc" '
function has(list, word) { return index(" " list " ", " " word " ") > 0 }
function trim(s) { gsub(/^[[:space:]]+|[[:space:]]+$/, "", s); return s }
# The first `...` of a cell, "" for none.
function first_code(cell) {
    if (!match(cell, /`[^`]+`/)) return ""
    return substr(cell, RSTART + 1, RLENGTH - 2)
}
# A row of the table: its name, the regular expression of the files it holds
# (relative to src/) and what it may include.
function add_row(cells,    name, re, inc, rest, i) {
    name = first_code(cells[2]); sub(/^src\//, "", name)
    if (name == "") { print doc ": a row of the layer rules names no `src/...` folder" > "/dev/stderr"; broken = 1; exit 2 }
    re = name; gsub(/\./, "\\.", re); gsub(/\*/, "[^/]*", re)
    if (index(name, "*")) { re = "^" re "$"; glob[name] = 1 } else re = "^" re "/[^/]+$"
    rows++; R[rows] = name; RE[name] = re
    inc = name
    if (cells[3] ~ /all of the above/) for (i = 1; i < rows; i++) inc = inc " " R[i]
    rest = cells[3]
    while (match(rest, /`[^`]+`/)) {
        word = substr(rest, RSTART + 1, RLENGTH - 2)
        rest = substr(rest, RSTART + RLENGTH)
        if (word ~ /\/$/) { sub(/\/$/, "", word); outside[word] = 1 }
        inc = inc " " word
    }
    may[name] = inc
    if (tolower(trim(cells[4])) == "yes") kits[name] = kits[name] " GTK"
    if (tolower(trim(cells[5])) == "yes") kits[name] = kits[name] " WebKit"
}
# The layer a path under src/ (a file, or what an include names) belongs to;
# "" for what is no part of the program (the C++ library, GLib, ...) and "?"
# for a folder of the program that has no row.
function layer(p,    i, d, top) {
    for (i = 1; i <= rows; i++) if (R[i] in glob && p ~ RE[R[i]]) return R[i]
    for (i = 1; i <= rows; i++) if (!(R[i] in glob) && p ~ RE[R[i]]) return R[i]
    d = p; if (!sub(/\/[^\/]*$/, "", d)) d = ""
    top = p; sub(/\/.*/, "", top)
    if (d != "" && (top in outside)) return top
    if (d != "" && (has(dirs, d) || has(dirs, top))) return "?"
    return ""
}
# The toolkit a header outside the program belongs to, "" for none.
function toolkit(p) {
    if (p ~ /^(gtk|gdk|gdk-pixbuf|atk)\//) return "GTK"
    if (p ~ /^(webkit2|webkit|jsc|JavaScriptCore|libsoup)\//) return "WebKit"
    return ""
}
BEGIN {
    # The table of "## Layer rules", read from the doc.
    while ((getline l < doc) > 0) {
        if (l ~ /^## /) { inrules = (l ~ /^## Layer rules[[:space:]]*$/); continue }
        if (inrules && l ~ /^\|[[:space:]]*`src\//) {
            k = split(l, cells, "|")
            if (k < 6) { print doc ": a row of the layer rules has fewer than four cells: " l > "/dev/stderr"; broken = 1; exit 2 }
            add_row(cells)
        }
    }
    close(doc)
    if (!rows) { print "check_layers: no table under \"## Layer rules\" in " doc > "/dev/stderr"; broken = 1; exit 2 }
    # A name in a row that is neither a row nor a folder outside src/ is a
    # slip of the table, which would quietly forbid what it meant to allow.
    for (i = 1; i <= rows; i++) {
        k = split(may[R[i]], got, " ")
        for (j = 1; j <= k; j++)
            if (!(got[j] in RE) && !(got[j] in outside)) {
                print doc ": the row of src/" R[i] " names `" got[j] "`, which is no row of the layer rules" > "/dev/stderr"
                broken = 1
                exit 2
            }
    }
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
    # The table could not be read (BEGIN ended early).
    if (!rows || broken) exit 2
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
            print where dir " has no row in the layer rules (" doc ")"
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
            print where shown ": names a folder without a row in the layer rules"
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
        print "check_layers: " bad " include(s) break the layer rules (" doc ", Layer rules)"
        exit 1
    }
    print "check_layers: " n " includes in src/ keep the layer rules of " doc
}'
