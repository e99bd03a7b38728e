#pragma once

#include "core/input_types.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class ByteReader;
class ByteWriter;
class InputSource;
struct InputEvent;

// Per-frame input state: keys, mouse, touches, gamepads, accelerometer and the named axes.
// Sampled once at the start of a frame, so every update and late update of that frame sees
// the same values; a "down" or "up" is true for exactly one frame.
class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMaxGamepads = 8;
    static constexpr int kAnyGamepad = -1;
    static constexpr float kStickDeadZone = 0.05f;
    static constexpr float kMouseAxisSensitivity = 0.1f;

    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void setSource(InputSource* source) { m_source = source; }
    void beginFrame(float unscaledDeltaTime);
    // What the source handed over in the last beginFrame, oldest first: with the state below
    // it is all a replay needs to give the game the same input again.
    std::span<const InputEvent> receivedEvents() const;

    // Everything the coming frames depend on, between two frames: what is held, where the
    // pointers and fingers are, the axes' smoothing, the events waiting for the next frame.
    void saveState(ByteWriter& out) const;
    // False (and nothing changed) when the bytes are no state saveState wrote.
    bool loadState(ByteReader& in);

    // Keys.
    bool key(Key k) const;
    bool keyDown(Key k) const;
    bool keyUp(Key k) const;

    // Mouse: 0 left, 1 right, 2 middle.
    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    Vec3 mousePosition() const { return {m_mousePosition, 0.0f}; } // pixels, bottom-left
    // While on, the first touch also drives mouse button 0 and the mouse position.
    bool simulatesMouseWithTouches() const { return m_simulateMouse; }
    void setSimulateMouseWithTouches(bool simulate) { m_simulateMouse = simulate; }

    // Touches, in the order they began.
    int touchCount() const { return m_touchCount; }
    const Touch& touch(int index) const;

    // Gamepads, in the order they were connected; `pad` indexes that list, and
    // kAnyGamepad merges them all.
    const std::vector<std::string>& connectedGamepads() const { return m_gamepadNames; }
    bool gamepadButton(int button, int pad = kAnyGamepad) const;
    bool gamepadButtonDown(int button, int pad = kAnyGamepad) const;
    bool gamepadButtonUp(int button, int pad = kAnyGamepad) const;
    Vec2 gamepadLeftStick(int pad = kAnyGamepad) const; // x right, y up, after the dead zone
    Vec2 gamepadRightStick(int pad = kAnyGamepad) const;

    // Named axes: "Horizontal" and "Vertical" (arrows, WASD, d-pad and left stick),
    // "Mouse X" and "Mouse Y" (mouse motion this frame times 0.1, neither clamped nor
    // smoothed). An unknown name is a content error.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;

    // The gravity the device feels, in g: x right, y up the screen, z out of the screen,
    // so a phone lying face up reads (0, 0, -1).
    Vec3 acceleration() const { return m_acceleration; }
    // Whether the backend makes the tilt up from the right mouse button, for want of a
    // motion sensor; a player needs telling.
    bool tiltFromMouse() const { return m_tiltFromMouse; }

    // The screen that positions refer to, in pixels.
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }

private:
    // Held state with last frame's copy; a second change in one frame waits for the next.
    template <std::size_t N> struct ButtonBank {
        std::bitset<N> held;
        std::bitset<N> previous;
        std::bitset<N> changed;

        void beginFrame() {
            previous = held;
            changed.reset();
        }
        bool set(std::size_t i, bool pressed);
        bool down(std::size_t i) const { return held[i] && !previous[i]; }
        bool up(std::size_t i) const { return !held[i] && previous[i]; }
    };
    using GamepadButtons = ButtonBank<gamepad::kButtonCount>;

    struct TouchSlot {
        Touch touch;
        Vec2 framePosition{}; // where it was at the start of the frame
        double changedAt = 0.0;
        bool endedThisFrame = false;
    };
    struct Gamepad {
        int device = 0;
        GamepadButtons buttons;
        Vec2 leftStick{};
        Vec2 rightStick{};
    };
    struct SmoothedAxis {
        Key negativeKeys[2];
        Key positiveKeys[2];
        int negativeButton;
        int positiveButton;
        float value = 0.0f;
    };
    enum class AxisName { Horizontal, Vertical, MouseX, MouseY };

    void startFrame(float unscaledDeltaTime);
    void drainSource();
    bool apply(const InputEvent& event);
    bool applyKey(const InputEvent& event, bool pressed);
    bool applyMouseButton(const InputEvent& event, bool pressed);
    bool applyTouchBegan(const InputEvent& event);
    void applyTouchMoved(const InputEvent& event);
    bool applyTouchLifted(const InputEvent& event, TouchPhase phase);
    void applyGamepadConnected(const InputEvent& event);
    void applyGamepadDisconnected(const InputEvent& event);
    bool applyGamepadButton(const InputEvent& event, bool pressed);
    void applyStick(const InputEvent& event, bool left);
    void finishFrame(float unscaledDeltaTime);
    void settleTouches();
    void simulateMouse();
    void mergeGamepads();
    void smoothAxes(float unscaledDeltaTime);

    TouchSlot* findTouch(int fingerId);
    Gamepad* findGamepad(int device);
    const GamepadButtons* gamepadButtons(int pad) const;
    int tapCountFor(Vec2 position) const;
    float rawKeys(const SmoothedAxis& axis) const;
    Vec2 stick(int pad, Vec2 Gamepad::*which) const;
    AxisName axisNamed(std::string_view name) const;

    void copyStateFrom(Input& other);

    InputSource* m_source = nullptr;
    std::vector<InputEvent> m_queue; // from the source, plus what waits for the next frame
    std::vector<InputEvent> m_received;
    double m_clock = 0.0; // real seconds

    ButtonBank<kKeyCount> m_keys;
    ButtonBank<kMouseButtonCount> m_realMouse;
    ButtonBank<kMouseButtonCount> m_mouse; // the real buttons with the touch simulation
    Vec2 m_mousePosition{};
    Vec2 m_mouseDelta{};
    Vec2 m_lastMousePosition{};
    bool m_simulateMouse = true;

    std::array<TouchSlot, kMaxTouches> m_touches{};
    int m_touchCount = 0;
    double m_lastTapEnd = -1.0e9;
    Vec2 m_lastTapPosition{};
    int m_lastTapCount = 0;

    std::array<Gamepad, kMaxGamepads> m_gamepads{};
    int m_gamepadCount = 0;
    std::vector<std::string> m_gamepadNames;
    GamepadButtons m_anyGamepad;

    std::array<SmoothedAxis, 2> m_axes;

    Vec3 m_acceleration{0.0f, 0.0f, -1.0f};
    bool m_tiltFromMouse = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

} // namespace sky
