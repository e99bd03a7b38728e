#!/usr/bin/env bash
# The installed game starts from its prefix: binary in bin/, content in share/skylorn, the
# desktop entry, the icons and the metainfo where desktops look for them.
#   install_run_test.sh BUILD_DIR
set -uo pipefail
build=$1
fail() { echo "FAIL: $*"; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/skylorn share/skylorn/templates/pools.json share/skylorn/texts/notices.xml \
    share/skylorn/privacy/ENG.html share/skylorn/privacy/POR-BRA.html share/skylorn/privacy/ESP.html \
    share/skylorn/privacy/FRA.html share/skylorn/privacy/ITA.html share/skylorn/privacy/style.css \
    share/applications/skylorn.desktop \
    share/metainfo/io.github.skylorn.Skylorn.metainfo.xml \
    share/icons/hicolor/scalable/apps/skylorn.svg share/icons/hicolor/48x48/apps/skylorn.png; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
out=$(env -u SKYLORN_ASSETS "$prefix/bin/skylorn" --headless --frames 30 2>&1) ||
    fail "the installed game exited with $?: $out"
printf '%s' "$out" | grep -q '"frames":30' || fail "the installed game ran otherwise: $out"
desktop-file-validate "$prefix/share/applications/skylorn.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.skylorn.Skylorn.metainfo.xml" \
    >/dev/null || fail "AppStream metadata"
echo "install: the installed game starts from $prefix"
