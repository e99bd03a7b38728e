#!/usr/bin/env bash
# The include check passes on the tree and catches each library a game source must not use,
# each scene header a backend must not use, and SDL in the GL renderer.
set -uo pipefail
check="$1"
"$check" >/dev/null || { echo "FAIL: the tree itself breaks the include rules"; "$check"; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
for header in '<SDL.h>' '<SDL2/SDL.h>' '<GL/gl.h>' '<epoxy/gl.h>' '<sqlite3.h>' \
    '<btBulletCollisionCommon.h>' '<pugixml.hpp>' '"SDL_mixer.h"'; do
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
printf '#include "engine/render/draw_list.h"\n#include "engine/render/mesh.h"\n' > "$dir/gl_thing.cpp"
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
printf '#include "gl/gl_surface.h"\n#include "engine/render/draw_list.h"\n#include <epoxy/gl.h>\n' \
    > "$dir/gl_thing.cpp"
"$check" --gl "$dir" >/dev/null || { echo "FAIL: GL and the draw list were refused to the renderer"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "include check: catches every backend library and scene header, and SDL in the renderer"
exit $failures
