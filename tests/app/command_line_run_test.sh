#!/usr/bin/env bash
# The game's command line as scripts use it: a headless run prints one JSON line, bad
# flags give one line on stderr and exit code 2.
#   command_line_run_test.sh SKYLORN
set -uo pipefail

game=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$("$game" --headless --seconds 2 --seed 7 2>&1) || fail "headless run exited with $?"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
printf '%s' "$out" | grep -q '"frames":120' || fail "2 s at 1/60 s should be 120 frames: $out"
printf '%s' "$out" | grep -q '"seed":7' || fail "the seed is not reported: $out"

# A round left standing ends by the robots' shots; its line names the stage asked for and,
# with --stats, carries the frame figures and the start-up phases.
lines=$("$game" --headless --stats --stage 2 --rounds 1 --seconds 100 --seed 3 2>/dev/null) ||
  fail "a --stage --rounds --stats run exited with $?"
[ "$(printf '%s\n' "$lines" | wc -l)" -eq 2 ] || fail "expected a round line and a run line: $lines"
printf '%s\n' "$lines" | head -1 | jq -e '.round == 1 and .stage == 2 and .fatal != null and
    (.stats | has("frame_ms") and has("draw_calls") and has("triangles") and
     has("steady_allocations") and (.startup_ms | has("scene")))' >/dev/null ||
  fail "the round line lacks its stage or its stats: $lines"
printf '%s\n' "$lines" | tail -1 | jq -e '.rounds == 1 and has("stats")' >/dev/null ||
  fail "the run line lacks its rounds or its stats: $lines"

out=$("$game" --headless --frames 5 2>&1) || fail "--frames run exited with $?"

account=$(mktemp -d)
"$game" --headless --frames 2 --services-dir "$account" >/dev/null 2>&1 || fail "--services-dir run exited with $?"
[ -f "$account/services.db" ] || fail "--services-dir left no services.db in $account"
rm -rf "$account"
printf '%s' "$out" | grep -q '"frames":5' || fail "--frames 5 ran otherwise: $out"

# --stats adds one JSON line on stderr: the start-up phases up to the first frame, which add
# up to their total; the summary on stdout stays one line.
stats_err=$(mktemp)
out=$("$game" --headless --frames 3 --stats 2>"$stats_err") || fail "--stats run exited with $?"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "--stats changed the summary: $out"
python3 - "$stats_err" <<'PY' || fail "--stats printed no start-up phases: $(cat "$stats_err")"
import json, sys
lines = [l for l in open(sys.argv[1]) if l.strip()]
assert len(lines) == 1, lines
stats = json.loads(lines[0])
phases = stats["startup_phases_ms"]
assert list(phases)[-3:] == ["scene", "first_step", "first_present"], phases
assert abs(sum(phases.values()) - stats["startup_total_ms"]) < 0.1 * len(phases) + 0.1, stats
PY
rm -f "$stats_err"

# A run without a limit goes on until stopped, and still reports what it did.
summary=$(mktemp)
"$game" --headless >"$summary" 2>&1 &
pid=$!
sleep 1
kill -TERM $pid
wait $pid || fail "a stopped headless run exited with $?"
grep -q '"frames":' "$summary" || fail "a stopped headless run printed no summary: $(cat "$summary")"
rm -f "$summary"

for bad in "--bogus" "--seconds" "--seconds -1" "--frames 0" "--seed x" "--headless --screenshot a.png" \
  "--screenshot a.png"; do
  # shellcheck disable=SC2086 # the cases are word lists on purpose
  err=$("$game" $bad 2>&1 >/dev/null)
  status=$?
  [ $status -eq 2 ] || fail "'$bad' exited with $status, not 2"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "'$bad' printed more than one line: $err"
done

# A look for developers that names nothing stops the run as a bad flag does, by its variable
# as by its flag; a good one runs.
for bad in "SKYLORN_MAIN_PANEL=99" "SKYLORN_MENU_PREVIEW=9 fra" "SKYLORN_ROUND_PREVIEW=wink" \
  "SKYLORN_SERVICES_SCREEN=shop"; do
  err=$(env "$bad" "$game" --headless --frames 1 2>&1 >/dev/null)
  status=$?
  [ $status -eq 2 ] || fail "'$bad' exited with $status, not 2"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "'$bad' printed more than one line: $err"
  printf '%s' "$err" | grep -qF "${bad%%=*} needs" || fail "'$bad' was not named: $err"
done
err=$("$game" --headless --frames 1 --round-preview wink 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "'--round-preview wink' did not exit with 2: $err"
SKYLORN_ROBOTS_PREVIEW=1 SKYLORN_SERVICES_SCREEN=achievements "$game" --headless --frames 30 \
  --round-preview blink >/dev/null 2>&1 || fail "good looks exited with $?"

# What the player typed is quoted back as one line that the terminal shows as it is.
err=$("$game" --stage $'1\n2' 2>&1 >/dev/null)
status=$?
[ $status -eq 2 ] || fail "'--stage 1\\n2' exited with $status, not 2"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "'--stage 1\\n2' printed more than one line: $err"
printf '%s' "$err" | grep -qF "not '1\n2'" || fail "'--stage 1\\n2' was not quoted with its escape: $err"
err=$("$game" $'--\e[2J\xff' 2>&1 >/dev/null)
! printf '%s' "$err" | LC_ALL=C grep -q '[^[:print:]]' || fail "an option's raw bytes reached the terminal: $err"
printf '%s' "$err" | grep -qF "'--\x1b[2J\xff'" || fail "an option's bytes were not escaped: $err"

# A summary that cannot be written is a failed run: to a full disk, or to a closed output.
err=$("$game" --headless --frames 5 2>&1 >/dev/full)
status=$?
[ $status -ne 0 ] || fail "a summary written to a full disk exited with 0"
printf '%s' "$err" | grep -q 'cannot write the summary' || fail "a full disk was not reported: $err"
err=$("$game" --headless --frames 5 2>&1 >&-)
status=$?
[ $status -ne 0 ] || fail "a summary written to a closed output exited with 0"
printf '%s' "$err" | grep -q 'cannot write the summary' || fail "a closed output was not reported: $err"

# Without a display the game says so and stops, rather than drawing where nobody sees.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$game" --frames 1 >/dev/null 2>&1
status=$?
[ $status -eq 1 ] || fail "a run without a display exited with $status, not 1"

"$game" --version | grep -qE '^skylorn [0-9]+\.[0-9]+' || fail "--version"
"$game" --help | grep -q -- '--screenshot' || fail "--help"
SKYLORN_MAIN_PANEL=99 "$game" --help | grep -q -- 'SKYLORN_VIEW' || fail "--help with a bad look"
# Engine and game classes alike, each with its fields; it needs no window.
listing=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --list-components) || fail "--list-components exited with $?"
printf '%s\n' "$listing" | grep -qx 'MeshRenderer' || fail "--list-components lacks MeshRenderer"
printf '%s\n' "$listing" | grep -qx '  timeToDeactive: float, default 3.5' ||
  fail "--list-components lacks SelfDeactive's field: $listing"
echo "command line runs: ok"
