#pragma once

// The GL entry points: libepoxy's on the desktop, the browser's WebGL 2 (OpenGL ES 3.0) through
// emscripten.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
