#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks it with Debian's own
# checkers (lintian, desktop-file-validate, appstreamcli), unpacks it into a
# scratch root and starts the program installed there under a private Xvfb.
#   check_package.sh <build folder> <source folder>
set -euo pipefail
build="$1"
src="$2"
scratch=$(mktemp -d)
source "$src/tools/xvfb_display.sh"
xpid=""
app=""
trap '[[ -n $app ]] && kill "$app" 2>/dev/null; [[ -n $xpid ]] && kill "$xpid" 2>/dev/null; rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# The desktop entry is named after the application's ID and validates
# without a word (no error, warning or hint).
id=cn.qinghefang.Browser
entry="$src/packaging/$id.desktop"
out=$(desktop-file-validate "$entry" 2>&1) || fail "$out"
[[ -z $out ]] || fail "desktop-file-validate: $out"
key() { sed -n "s/^$1=//p" "$entry"; }
[[ $(key Exec) == "qinghefang-browser %U" ]] || fail "Exec"
[[ $(key StartupWMClass) == "$id" ]] || fail "StartupWMClass"
[[ $(key StartupNotify) == true ]] || fail "StartupNotify"
[[ $(key MimeType) == "x-scheme-handler/http;x-scheme-handler/https;text/html;" ]] || fail "MimeType"
grep -q '^Keywords=.*浏览器;.*browser;' "$entry" || fail "Keywords"

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/qinghefang-browser_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)

# lintian: no error and no warning (the information tags it shows only when
# asked are not counted).
out=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -q '^[EW]:' <<<"$out"; then fail "lintian: $out"; fi
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian's status: $out"

# The control fields: a long description, libraries found by their
# packages, and no dependency the web engine's package brings itself.
grep -q "Package: qinghefang-browser" <(dpkg-deb -I "$deb") || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libwebkit2gtk-4.1" <<<"$depends" || fail "shared-library dependencies: $depends"
grep -q "bubblewrap" <<<"$depends" && fail "bubblewrap comes with the web engine: $depends"
description=$(dpkg-deb -f "$deb" Description)
(($(wc -l <<<"$description") >= 4)) || fail "no long description: $description"

dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"
program="$root/usr/bin/qinghefang-browser"
test -x "$program" || fail "no program"
file "$program" | grep -q ", stripped" || fail "the program is not stripped: $(file "$program")"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "installed desktop entry"
cmp "$entry" "$root/usr/share/applications/$id.desktop" || fail "installed desktop entry differs"
for s in 16 24 32 48 64 128 256; do
  test -s "$root/usr/share/icons/hicolor/${s}x${s}/apps/qinghefang-browser.png" || fail "icon $s"
done

# The documentation as Debian wants it: the machine-readable copyright file,
# the changelog gzipped and of the package's version, the manual page
# gzipped and rendered without a warning.
doc="$root/usr/share/doc/qinghefang-browser"
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright format"
changes=$(gzip -dc "$doc/changelog.gz")
[[ $(dpkg-parsechangelog -l - -S Version <<<"$changes") == "$version" ]] || fail "changelog version"
man="$root/usr/share/man/man1/qinghefang-browser.1.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man page: $warnings"
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man" | grep -q -- '--version' || fail "man page does not render"

# The AppStream metainfo validates without a finding (offline: the
# screenshot's address is not fetched), names the desktop entry, and has a
# screenshot and a content rating.
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
grep -Eq '(infos|warnings|errors):' <<<"$out" && fail "appstreamcli: $out"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q '<screenshot type="default">' "$metainfo" || fail "screenshot"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "content rating"

# Every library the program needs resolves on this system, and the
# installed program answers --version and shows its window.
! ldd "$program" | grep -q "not found" || fail "$(ldd "$program" | grep "not found")"
[[ $("$program" --version) == "qinghefang-browser $version" ]] || fail "--version: $("$program" --version)"
qhf_start_xvfb 1024x768
home="$scratch/home"
mkdir -p "$home"
env DISPLAY="$disp" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home" DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-bus" "$program" >"$scratch/app.out" 2>&1 &
app=$!
shown=""
for _ in $(seq 600); do
  shown=$(DISPLAY="$disp" xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1 || true)
  [[ -n $shown ]] && break
  kill -0 "$app" 2>/dev/null || fail "the installed program ended: $(cat "$scratch/app.out")"
  sleep 0.1
done
[[ -n $shown ]] || fail "the installed program showed no window"
name=$(DISPLAY="$disp" xdotool getwindowname "$shown")
[[ $name == *青禾坊* ]] || fail "window name: $name"
echo "package ok: $(basename "$deb"), window: $name"
