#!/usr/bin/env bash
# The installed game starts from its prefix, laid out as Debian lays out games: the binary in
# games/, its content in share/games/skylorn, its desktop module in lib/games/skylorn, the
# desktop entry (which starts that binary), the icons and the metainfo where desktops look for
# them (package_metadata_test.sh reads the metainfo and the documents).
#   install_run_test.sh BUILD_DIR
set -uo pipefail
build=$1
fail() { echo "FAIL: $*"; exit 1; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
id=games.skylorn.skylorn
module=lib/games/skylorn/libskylorn_desktop.so
for f in games/skylorn $module share/games/skylorn/templates/pools.json share/games/skylorn/texts/notices.xml \
    share/games/skylorn/privacy/ENG.html share/games/skylorn/privacy/POR-BRA.html \
    share/games/skylorn/privacy/ESP.html share/games/skylorn/privacy/FRA.html \
    share/games/skylorn/privacy/ITA.html share/games/skylorn/privacy/style.css \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/share/skylorn" ] || fail "content went to share/skylorn, the player's data folder"
out=$(env -u SKYLORN_ASSETS "$prefix/games/skylorn" --headless --frames 30 2>&1) ||
    fail "the installed game exited with $?: $out"
printf '%s' "$out" | grep -q '"frames":30' || fail "the installed game ran otherwise: $out"
# A window run loads the installed module, not the build's; without a display it then stops.
window_run() { env -u SKYLORN_ASSETS -u DISPLAY -u WAYLAND_DISPLAY "$prefix/games/skylorn" --frames 1; }
loads=$(LD_DEBUG=files window_run 2>&1 | grep -o 'file=[^ ]*libskylorn_desktop.so' | sort -u)
[ "$loads" = "file=$prefix/$module" ] || fail "a window run loads the module ${loads:-nowhere}"
# Without its module, a window run says so in one line and exits with 1.
rm "$prefix/$module"
said=$(window_run 2>&1)
status=$?
[ $status -eq 1 ] || fail "a window run without its module exited with $status: $said"
[ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] || fail "more than one line for a missing module: $said"
printf '%s' "$said" | grep -qF "cannot open the game window: $prefix/$module" ||
    fail "the missing module is not named: $said"
entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop entry"
grep -qxF "Exec=$prefix/games/skylorn" "$entry" ||
    fail "the desktop entry does not start the installed game: $(grep '^Exec=' "$entry")"
echo "install: the installed game starts from $prefix"
