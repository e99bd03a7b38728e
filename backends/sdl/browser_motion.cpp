#include "sdl/browser_motion.h"

#include "sdl/sdl_input_source.h"

#include <SDL.h>
#include <emscripten.h>

namespace sky {

namespace {

SdlInputSource* g_listener = nullptr;

} // namespace

void passBrowserMotionTo(SdlInputSource* input) {
    g_listener = input;
}

int orientationOfScreenAngle(int degrees) {
    switch (((degrees % 360) + 360) % 360) {
    case 90:
        return SDL_ORIENTATION_LANDSCAPE;
    case 180:
        return SDL_ORIENTATION_PORTRAIT_FLIPPED;
    case 270:
        return SDL_ORIENTATION_LANDSCAPE_FLIPPED;
    default:
        return SDL_ORIENTATION_PORTRAIT;
    }
}

} // namespace sky

// The page's devicemotion accelerationIncludingGravity, which has the axes and sign of SDL's
// accelerometer: lying face up it reads +9.81 along z.
extern "C" EMSCRIPTEN_KEEPALIVE void skylorn_device_motion(float x, float y, float z,
                                                           int screenAngle) {
    if (sky::g_listener) {
        sky::g_listener->deviceAcceleration({x, y, z}, sky::orientationOfScreenAngle(screenAngle));
    }
}
