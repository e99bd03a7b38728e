#pragma once

#include "engine/input/input.h"
#include "platform/input_source.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

union SDL_Event;

namespace sky {

// The desktop and phone input backend: turns SDL's keyboard, mouse, finger, game controller
// and sensor events into the engine's. The window's event loop hands every SDL event to
// handleEvent. Opens the game controller and sensor subsystems for its lifetime.
//
// The tilt comes from the device's accelerometer, else from the first gamepad whose motion
// sensor reports. Without either, holding the right mouse button tilts a virtual phone
// towards the mouse: at the window's centre it lies flat, at an edge it leans 0.5 g that way.
class SdlInputSource : public InputSource {
public:
    static constexpr float kEmulatedTiltAtEdge = 0.5f; // g

    SdlInputSource(int windowWidth, int windowHeight);
    ~SdlInputSource() override;

    void handleEvent(const SDL_Event& event);

    // The window in the units SDL reports the mouse in; without pixel sizes those units are
    // taken for pixels. Size changes of the window are also picked up from its events.
    void setWindowSize(int width, int height);
    void setWindowSize(int width, int height, int pixelWidth, int pixelHeight);

    // True until a motion sensor reports, and again once the gamepad that gave the tilt
    // is unplugged.
    bool tiltFromMouse() const;

    // A reading of the device's own accelerometer (m/s², the push that holds the device up,
    // in its axes), with the screen turned to an SDL_DisplayOrientation; what SDL's sensor
    // events bring, and what a browser page passes on from its motion events.
    void deviceAcceleration(Vec3 push, int orientation);

    // Device axes (x right, y top, z towards the viewer in the device's natural orientation)
    // turned to the screen's for an SDL_DisplayOrientation.
    static Vec3 toScreenAxes(Vec3 device, int orientation);
    // A gamepad accelerometer's reading (m/s², x right, y up through its face, z towards
    // the player holding it) as the gravity a phone lying face up in its place would feel.
    static Vec3 fromGamepadAxes(Vec3 reading);

private:
    struct Devices; // controllers and sensor, kept out of this header
    struct Finger {
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        bool down = false;
    };

    void onKey(const SDL_Event& event, bool pressed);
    void onMouseButton(const SDL_Event& event, bool pressed);
    void onMouseMotion(const SDL_Event& event);
    void onFingerDown(const SDL_Event& event);
    void onFingerMotion(const SDL_Event& event);
    void onFingerUp(const SDL_Event& event);
    void onControllerAdded(const SDL_Event& event);
    void onControllerRemoved(const SDL_Event& event);
    void onControllerButton(const SDL_Event& event, bool pressed);
    void onControllerAxis(const SDL_Event& event);
    void onSensor(const SDL_Event& event);
    void onControllerSensor(const SDL_Event& event);
    void sensorTakesOver();
    void onWindowEvent(const SDL_Event& event);
    void loseFocus();

    void sendEmulatedTilt();
    Vec2 mousePixels(int x, int y) const;
    Vec2 fingerPixels(float x, float y) const;
    int fingerIndex(std::int64_t touch, std::int64_t finger) const;

    std::unique_ptr<Devices> m_devices;
    std::array<Finger, Input::kMaxTouches> m_fingers{}; // index: the engine's finger id
    std::bitset<kMouseButtonCount> m_mouseHeld;
    Vec2 m_windowSize{1.0f};
    Vec2 m_pixelSize{1.0f};
    Vec2 m_mouse{};                 // pixels, bottom-left
    bool m_sensorReporting = false; // the device's own accelerometer
};

} // namespace sky
