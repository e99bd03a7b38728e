#!/usr/bin/env bash
# A headless run maps no SDL, GL, font or sound library: the desktop module that brings them
# is loaded only when a window opens. The run is looked at twice: its /proc/PID/maps once it
# has played a round, and every library the loader reports for a whole run (LD_DEBUG=libs).
# A window run, looked at the same way, shows what the check looks for.
#   headless_libraries_test.sh SKYLORN WORK_DIR
set -uo pipefail
game=$1
work=$2
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work"
rm -f "$work"/*.log

desktop_libraries='/lib(SDL2|epoxy|GL|EGL|gbm|fontconfig|freetype|asound|pulse|skylorn_desktop)[^/]*$'
loaded_desktop() { grep -oE "$desktop_libraries" "$1" | sort -u | tr '\n' ' '; }

# An autoplay run plays until it is stopped; its maps are read once its first round is over.
"$game" --headless --autoplay --seed 1 >"$work/rounds.log" 2>"$work/stderr.log" &
pid=$!
for _ in $(seq 600); do
    grep -q '"round":1' "$work/rounds.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
grep -q '"round":1' "$work/rounds.log" || { kill "$pid"; fail "no round finished: $(cat "$work/stderr.log")"; }
awk '{print $6}' "/proc/$pid/maps" >"$work/maps.log"
kill -TERM "$pid"
wait "$pid" || fail "the headless run exited with $? when stopped: $(cat "$work/stderr.log")"
grep -q 'libstdc++' "$work/maps.log" || fail "the maps were not read: $(head -5 "$work/maps.log")"
found=$(loaded_desktop "$work/maps.log")
[ -z "$found" ] || fail "a headless run maps $found"

LD_DEBUG=libs "$game" --headless --autoplay --rounds 1 --seed 1 >/dev/null 2>"$work/ld_debug.log" ||
    fail "a headless run under LD_DEBUG exited with $?"
grep 'calling init:' "$work/ld_debug.log" >"$work/inits.log"
grep -q 'libstdc++' "$work/inits.log" || fail "the loader reported nothing: $(head -5 "$work/ld_debug.log")"
found=$(loaded_desktop "$work/inits.log")
[ -z "$found" ] || fail "a headless run loads $found"

# The same look at a window run finds the module and the libraries it brings. The GL driver
# keeps allocations to the end of the process, which a sanitizer build would report as ours.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" XDG_CACHE_HOME="$work/cache" \
    SDL_AUDIODRIVER=dummy "$(dirname "$0")/with_virtual_x.sh" \
    env LD_DEBUG=libs "$game" --screenshot "$work/window.png" --frames 2 --seed 1 \
    --data-dir "$work/data" >/dev/null 2>"$work/window_ld_debug.log" ||
    fail "a window run exited with $?: $(grep -v '^ *[0-9]*:' "$work/window_ld_debug.log")"
grep 'calling init:' "$work/window_ld_debug.log" >"$work/window_inits.log"
for library in libskylorn_desktop libSDL2 libepoxy libfontconfig; do
    grep -q "/$library" "$work/window_inits.log" || fail "a window run did not load $library"
done
echo "headless libraries: none of the desktop's"
