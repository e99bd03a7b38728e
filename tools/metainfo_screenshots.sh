#!/usr/bin/env bash
# Takes the screenshots the AppStream metadata shows (packaging/screenshots/) with the game's
# own screenshot mode in a virtual X window. Screenshot runs take fixed steps, so the same
# seeds give the same pictures; a fresh data folder keeps the stored settings out of them.
#   tools/metainfo_screenshots.sh [SKYLORN] [OUT_DIR]
set -euo pipefail

game=${1:-build/skylorn}
out=${2:-packaging/screenshots}
[ -x "$game" ] || { echo "metainfo_screenshots: no game at $game (make build)"; exit 2; }
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shoot() {
    local name=$1
    shift
    rm -rf "${data:?}"/*
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
        "$game" --windowed --data-dir "$data" --screenshot "$out/$name.png" "$@"
    echo "metainfo_screenshots: $out/$name.png"
}

shoot main-menu --frames 300
shoot stage1 --stage 1 --autoplay --seed 3 --frames 2700
shoot stage2 --stage 2 --autoplay --seed 5 --frames 1800
shoot stage3 --stage 3 --autoplay --seed 7 --frames 3300
