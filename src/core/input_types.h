#pragma once

#include "core/types.h"

#include <cstdint>

// The plain data the input state hands out, shared by the engine and the platform backends.
namespace sky {

// Keys by their place on the keyboard, so WASD stays under the left hand on any layout.
enum class Key : std::uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    Escape,
    Return,
    KeypadEnter,
    Space,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Minus,
    Equals,
    Comma,
    Period,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};
inline constexpr int kKeyCount = int(Key::Count);

inline constexpr int kMouseButtonCount = 3; // 0 left, 1 right, 2 middle

// Gamepad buttons by position, so 0 is the bottom face button whatever its label says.
namespace gamepad {
inline constexpr int kSouth = 0;
inline constexpr int kEast = 1;
inline constexpr int kWest = 2;
inline constexpr int kNorth = 3;
inline constexpr int kLeftShoulder = 4;
inline constexpr int kRightShoulder = 5;
inline constexpr int kBack = 6;
inline constexpr int kStart = 7;
inline constexpr int kLeftStickPress = 8;
inline constexpr int kRightStickPress = 9;
inline constexpr int kDpadUp = 10;
inline constexpr int kDpadDown = 11;
inline constexpr int kDpadLeft = 12;
inline constexpr int kDpadRight = 13;
inline constexpr int kGuide = 14;
inline constexpr int kButtonCount = 15;
} // namespace gamepad

enum class TouchPhase : std::uint8_t {
    Began,      // the first frame of the touch
    Moved,      // it moved this frame
    Stationary, // still down, not moved this frame
    Ended,      // lifted; gone next frame
    Canceled,   // no longer tracked by the system; gone next frame
};

struct Touch {
    int fingerId = 0; // stable for the touch's life; the smallest id free when it began
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};        // pixels, origin bottom-left
    Vec2 deltaPosition{};   // since the previous frame
    float deltaTime = 0.0f; // real seconds since the touch last changed
    int tapCount = 1;       // quick taps in one place counted in a row
};

} // namespace sky
