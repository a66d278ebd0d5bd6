#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root
# and checks what it installs: the program, its desktop entry and its icons.
set -euo pipefail
build="$1"
src="$2"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The desktop entry is named after the application's ID and validates
# without a word (no error, warning or hint).
id=cn.qinghefang.Browser
entry="$src/packaging/$id.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; exit 1; }
[[ -z $out ]] || { echo "desktop-file-validate: $out"; exit 1; }
key() { sed -n "s/^$1=//p" "$entry"; }
[[ $(key Exec) == "qinghefang-browser %U" ]]
[[ $(key StartupWMClass) == "$id" ]]
[[ $(key StartupNotify) == true ]]
[[ $(key MimeType) == "x-scheme-handler/http;x-scheme-handler/https;text/html;" ]]
grep -q '^Keywords=.*浏览器;.*browser;' "$entry"
(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/qinghefang-browser_*_amd64.deb)
info=$(dpkg-deb -I "$deb")
grep -q "Package: qinghefang-browser" <<<"$info"
grep -q "libwebkit2gtk-4.1" <<<"$info"   # shared-library dependencies were computed
dpkg-deb -x "$deb" "$scratch/root"
test -x "$scratch/root/usr/bin/qinghefang-browser"
desktop-file-validate "$scratch/root/usr/share/applications/$id.desktop"
cmp "$entry" "$scratch/root/usr/share/applications/$id.desktop"
for s in 16 24 32 48 64 128 256; do
  test -s "$scratch/root/usr/share/icons/hicolor/${s}x${s}/apps/qinghefang-browser.png"
done
# Every library the program needs resolves on this system.
libs=$(ldd "$scratch/root/usr/bin/qinghefang-browser")
! grep -q "not found" <<<"$libs"
echo "package ok: $(basename "$deb")"
