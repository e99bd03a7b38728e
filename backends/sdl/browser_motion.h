#pragma once

namespace sky {

class SdlInputSource;

// A page's motion events reach the input source through skylorn_device_motion, which the page
// calls; null stops them.
void passBrowserMotionTo(SdlInputSource* input);

// A page's screen.orientation.angle (the screen turned anticlockwise, in degrees) as an
// SDL_DisplayOrientation.
int orientationOfScreenAngle(int degrees);

} // namespace sky

extern "C" void skylorn_device_motion(float x, float y, float z, int screenAngle);
