#pragma once

#include "core/input_types.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sky {

// One thing that happened on an input device, in the engine's units: positions in pixels
// with the origin at the bottom-left, sticks with +y up, acceleration in g.
struct InputEvent {
    enum class Kind : std::uint8_t {
        KeyPressed,            // code: Key
        KeyReleased,           // code: Key
        MouseButtonPressed,    // code: button
        MouseButtonReleased,   // code: button
        MouseMoved,            // value: position
        TouchBegan,            // code: finger id, value: position
        TouchMoved,            // code: finger id, value: position
        TouchEnded,            // code: finger id; lifted where it last was
        TouchCanceled,         // code: finger id
        GamepadConnected,      // device, name
        GamepadDisconnected,   // device
        GamepadButtonPressed,  // device, code: button
        GamepadButtonReleased, // device, code: button
        GamepadLeftStick,      // device, value: x right, y up, each in [-1, 1]
        GamepadRightStick,     // device, value
        Acceleration,          // value: the gravity the device feels, in g
        TiltFromMouse,         // code: 1 while the mouse stands in for a missing motion sensor
        ScreenResized,         // value: width and height in pixels
    };
    static constexpr std::size_t kNameCapacity = 48;

    Kind kind = Kind::KeyPressed;
    int code = 0;
    int device = 0; // the backend's id of a gamepad, unique while it is connected
    Vec3 value{};
    std::array<char, kNameCapacity> name{}; // gamepad name, zero-terminated

    std::string_view nameView() const;
};

// What a platform backend feeds the engine: the input events since the last frame, oldest
// first. Input::beginFrame takes them all once a frame. A backend derives from this and
// pushes what its devices report.
class InputSource {
public:
    static constexpr std::size_t kCapacity = 1024;
    // Values are kept to whole decimal steps: positions to 1/1000 pixel, sticks and tilt to
    // 1/100000, the screen to whole pixels. Finer than any device is worth, a value written
    // in decimals (0.1, 36.01) stays exactly as it was, and a replay records whole steps
    // exactly and in few bytes. Values are clamped to a range in which a float holds every
    // step, so keeping a kept value to its steps changes nothing.
    static int valueComponents(InputEvent::Kind kind); // 0, 2 or 3 of the event's value
    static double valueSteps(InputEvent::Kind kind);   // steps per unit
    static double valueLimit(InputEvent::Kind kind);   // in units, either sign
    static Vec3 quantized(InputEvent::Kind kind, Vec3 value);

    InputSource();
    virtual ~InputSource() = default;
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    std::span<const InputEvent> events() const { return m_events; }
    void clearEvents();

    // A key event from a program rather than a device: the pilot plays through these on
    // every backend, beside whatever the devices report.
    void sendKey(Key key, bool pressed);

protected:
    // Repeated state reports (mouse motion, sticks, tilt, a finger's motion) replace the one
    // just before them, so a fast mouse cannot flood the queue between two frames.
    void push(const InputEvent& event);
    void send(InputEvent::Kind kind, int code = 0, Vec3 value = {}, int device = 0);
    void pushGamepadConnected(int device, std::string_view name);

private:
    bool replacesLast(const InputEvent& event) const;

    std::vector<InputEvent> m_events;
    bool m_overflowReported = false;
};

} // namespace sky
