#!/usr/bin/env bash
# Broken content as a player's copy of the game might hold it: each case stops the start
# with one line of printable text, "skylorn: content error: ...", naming the file, and exit
# code 3; none crashes (the suite's build runs under the sanitizers).
#   content_error_run_test.sh SKYLORN ASSETS
set -uo pipefail

game=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

hud=templates/player_hud.json

# A fresh copy of the content; the case breaks it; the run must say `expected`.
check() {
  local name=$1 expected=$2 err status
  err=$(SKYLORN_ASSETS="$work/assets" "$game" --headless --frames 2 2>&1 >/dev/null)
  status=$?
  [ $status -eq 3 ] || fail "$name: exited with $status, not 3: $err"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$name: more than one line: $err"
  ! printf '%s' "$err" | LC_ALL=C grep -q '[^[:print:]]' || fail "$name: unprintable bytes: $err"
  printf '%s' "$err" | grep -q "^skylorn: content error: .*$expected" ||
    fail "$name: the message does not say '$expected': $err"
}
fresh() {
  rm -rf "$work/assets"
  cp -r "$assets" "$work/assets"
}

fresh
rm "$work/assets/$hud" && mkdir "$work/assets/$hud"
check "a folder for a template file" "player_hud.json\" is not a file"

fresh
{ printf '{ "templates": '; head -c 20000 /dev/zero | tr '\0' '['; head -c 20000 /dev/zero | tr '\0' ']'
  printf ' }'; } >"$work/assets/$hud"
check "arrays 20000 deep" "player_hud.json\" nests arrays and objects deeper than 100"

fresh
sed -i 's#"textures/shield_rim.png"#"../../../../etc/passwd"#' "$work/assets/$hud"
check "a texture path climbing out" "texture \"../../../../etc/passwd\" lies outside the content folder"

fresh
sed -i 's#"textures/shield_rim.png"#"/etc/passwd"#' "$work/assets/$hud"
check "an absolute texture path" "texture \"/etc/passwd\" lies outside the content folder"

fresh
rm "$work/assets/textures/shield_rim.png"
ln -s /etc/passwd "$work/assets/textures/shield_rim.png"
check "a texture linked from outside" "texture \"textures/shield_rim.png\" lies outside"

fresh
echo "not a picture" >"$work/assets/textures/shield_rim.png"
check "a texture that does not decode" "player_hud.json\", object .*shield_rim.png\" cannot be read"

fresh
rm "$work/assets/textures/shield_rim.png" && mkdir "$work/assets/textures/shield_rim.png"
check "a folder for a texture" "texture \"textures/shield_rim.png\" is not a file in $work/assets\$"

# A sound the robots only play once a round is under way, and the round's music, are
# missed at the start, not seconds into the round.
fresh
rm "$work/assets/audio/shoot01Fx.ogg"
check "a robot's missing sound" \
  "robots.json\", object \"bot_01\", component \"Bot01_AI\": sound clip \"shoot01Fx.ogg\" does not exist in $work/assets/audio"

fresh
rm "$work/assets/audio/music_arena01.ogg"
check "the round's missing music" "music \"music_arena01.ogg\" does not exist in $work/assets/audio"

fresh
rm "$work/assets/audio/corePickup.ogg" && mkdir "$work/assets/audio/corePickup.ogg"
check "a folder for a sound" "sound clip \"corePickup.ogg\" is not a file in $work/assets/audio"

# The parser's "last read" quotes the file's own bytes.
fresh
printf '{ "templates": [ "\xff\x1b]0;owned\x07' >"$work/assets/$hud"
check "a template with bytes that are not text" "last read: '\"\\\\xff"

fresh
sed -i 's#"segments": 20#"segments": 2000000000#' "$work/assets/$hud"
check "two billion mesh segments" "\"segments\" is 2000000000, more than 128"

fresh
sed -i 's#"maxParticles": 24#"maxParticles": 2000000000#' "$work/assets/$hud"
check "two billion particles" "\"maxParticles\" is 2000000000, more than 10000"

echo "content errors: ok"
