#!/usr/bin/env bash
# The include check passes on the tree, catches each library a game source must not use (the
# HTTP client and TLS among them), each scene header a backend must not use and SDL in the GL
# renderer, and catches a header of a higher layer planted in a copy of the tree.
set -uo pipefail
check="$1"
"$check" >/dev/null || { echo "FAIL: the tree itself breaks the include rules"; "$check"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
for header in '<SDL.h>' '<SDL2/SDL.h>' '<GL/gl.h>' '<epoxy/gl.h>' '<sqlite3.h>' \
    '<btBulletCollisionCommon.h>' '<pugixml.hpp>' '"SDL_mixer.h"' '<httplib.h>' '<openssl/ssl.h>'; do
    rm -f "$dir"/*
    printf '#include %s\n' "$header" > "$dir/Game_Thing.cpp"
    if "$check" "$dir" >/dev/null 2>&1; then
        echo "FAIL: a game source including $header passed"
        failures=$((failures + 1))
    fi
done
rm -f "$dir"/*
printf '#include "engine/scene/world.h"\n#include <vector>\n' > "$dir/Game_Thing.h"
"$check" "$dir" >/dev/null || { echo "FAIL: engine and standard headers were refused"; failures=$((failures + 1)); }
for header in '"engine/scene/world.h"' '"engine/render/text_label.h"' '"engine/render/material.h"'; do
    rm -f "$dir"/*
    printf '#include %s\n' "$header" > "$dir/gl_thing.cpp"
    if "$check" --backend "$dir" >/dev/null 2>&1; then
        echo "FAIL: a backend source including $header passed"
        failures=$((failures + 1))
    fi
done
rm -f "$dir"/*
printf '#include "platform/render/draw_list.h"\n#include "platform/render/mesh.h"\n' > "$dir/gl_thing.cpp"
"$check" --backend "$dir" >/dev/null || { echo "FAIL: the draw list was refused to a backend"; failures=$((failures + 1)); }
for header in '<SDL.h>' '<SDL2/SDL_video.h>' '"SDL_mixer.h"' '"sdl/sdl_window.h"'; do
    rm -f "$dir"/*
    printf '#include %s\n' "$header" > "$dir/gl_thing.cpp"
    if "$check" --gl "$dir" >/dev/null 2>&1; then
        echo "FAIL: a GL renderer source including $header passed"
        failures=$((failures + 1))
    fi
done
rm -f "$dir"/*
printf '#include "gl/gl_surface.h"\n#include "platform/render/draw_list.h"\n#include <epoxy/gl.h>\n' \
    > "$dir/gl_thing.cpp"
"$check" --gl "$dir" >/dev/null || { echo "FAIL: GL and the draw list were refused to the renderer"; failures=$((failures + 1)); }

# Each case: a source of the tree, and an include that puts it above its layer.
tree="$dir/tree"
source_dir=$(cd "$(dirname "$check")/.." && pwd)/src
while IFS='|' read -r source include; do
    rm -rf "$tree"
    mkdir -p "$tree"
    cp -r "$source_dir" "$tree/src"
    printf '#include "%s"\n' "$include" >> "$tree/src/$source"
    if "$check" --root "$tree" >/dev/null 2>&1; then
        echo "FAIL: $source including $include passed"
        failures=$((failures + 1))
    fi
done <<'CASES'
engine/scene/random.cpp|arena_control/InGame_Navigation.h
player/Character_Life.cpp|arena_control/InGame_Navigation.h
arena/ObjPool.cpp|player/Character_Life.h
robots/Bot_AI.cpp|arena_control/Shadow_Manager.h
menus/MainMenu_Navigation.cpp|arena_control/IconPulse.h
round/RoundEvents.h|arena/ObjPool.h
hud/IconPulse.cpp|player/Controls.h
state/DataHolder.cpp|round/RoundEvents.h
platform/render_device.h|engine/render/render_scene.h
core/maths.cpp|platform/platform.h
engine/scene/component.h|engine/render/camera.h
engine/render/camera.cpp|engine/collision/collision_world.h
engine/anim/clip_library.cpp|engine/content/json_fields.h
engine/scene/world.cpp|scenes/GameComponents.h
CASES
rm -rf "$tree"
mkdir -p "$tree"
cp -r "$source_dir" "$tree/src"
"$check" --root "$tree" >/dev/null || { echo "FAIL: a copy of the tree was refused"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "include check: catches every backend library and scene header, SDL in the renderer and a higher layer"
exit $failures
