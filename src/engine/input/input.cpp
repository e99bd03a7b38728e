/*
 * Turns the event stream of an input source into one steady snapshot per frame, which the query
 * methods then read without changing it. beginFrame rolls last frame's state over, appends the
 * source's new events to a queue, applies them from the front until one has to wait, and then
 * derives touch phases, the simulated mouse, the merged gamepad and the smoothed axes. The apply
 * methods share one convention: true means the event is used up, even if it was ignored, and false
 * leaves it at the head of the queue for the next frame. saveState and loadState write and read
 * the same fields in the same order, so the two must be changed together.
 */
#include "engine/input/input.h"

#include "core/bit_cast.h"
#include "core/byte_stream.h"
#include "core/log.h"
#include "core/maths.h"
#include "platform/input_event_codec.h"
#include "platform/input_source.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

namespace sky {

namespace {

constexpr float kAxisGravity = 3.0f;     // units per second back to rest
constexpr float kAxisSensitivity = 3.0f; // units per second towards a held direction
// Only axis() uses this, to report a nearly settled key axis as exactly zero; the stored value
// itself keeps moving.
constexpr float kAxisDead = 0.001f;
constexpr double kMultiTapSeconds = 0.3;
constexpr float kTapSlop = 0.05f; // of the screen height, for a tap to count as a repeat
// Reserved up front by the constructor, and also the limit loadState passes when it reads the
// length of a saved queue.
constexpr std::size_t kQueueCapacity = 256;

using Kind = InputEvent::Kind;

// Keeps the sign of whichever value is further from zero; on a tie the first argument wins, so
// callers put the preferred source first.
float largerMagnitude(float a, float b) {
    return std::abs(b) > std::abs(a) ? b : a;
}

// Values inside the dead zone become 0 and the rest pass unscaled, so with a zone of 0.05 an input
// of 0.04 gives 0, 0.06 stays 0.06 and 1.2 gives 1.
float deadZoned(float v) {
    return std::abs(v) < Input::kStickDeadZone ? 0.0f : clamp(v, -1.0f, 1.0f);
}

// A static object, because touch() returns a reference that has to outlive the call.
const Touch& noTouch() {
    static const Touch none{};
    return none;
}

} // namespace

// Lets each button change once per frame. If a press and a release of one key arrive together, the
// press is applied and the release returns false; it succeeds next frame, after beginFrame has
// cleared the changed bits, so down() and up() each get a frame of their own.
template <std::size_t N> bool Input::ButtonBank<N>::set(std::size_t i, bool pressed) {
    if (held[i] == pressed) {
        return true; // a repeated press or release changes nothing
    }
    if (changed[i]) {
        return false;
    }
    held[i] = pressed;
    changed[i] = true;
    return true;
}

// The axes stand in the order of AxisName, Horizontal then Vertical, because axis() and axisRaw()
// index this array with the enumerator. Each entry lists negative keys, positive keys, negative
// button and positive button.
Input::Input()
    : m_axes{{{{Key::Left, Key::A}, {Key::Right, Key::D}, gamepad::kDpadLeft, gamepad::kDpadRight},
              {{Key::Down, Key::S}, {Key::Up, Key::W}, gamepad::kDpadDown, gamepad::kDpadUp}}} {
    m_queue.reserve(kQueueCapacity);
    m_received.reserve(InputSource::kCapacity);
    m_gamepadNames.reserve(kMaxGamepads);
}

// Defined here because the header only forward-declares InputEvent, and destroying the event
// vectors needs the complete type.
Input::~Input() = default;

// The order matters: last frame's state must be copied before events change it, and the derived
// state must be computed after them. A press, release and press of one key arriving at once take
// three calls to work through, one change per call.
void Input::beginFrame(float unscaledDeltaTime) {
    startFrame(unscaledDeltaTime);
    drainSource();
    std::size_t applied = 0;
    while (applied < m_queue.size() && apply(m_queue[applied])) {
        ++applied;
    }
    // What could not be applied changes something that already changed this frame; it and
    // everything after it wait, so each change is seen for a whole frame and in order.
    m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(applied));
    finishFrame(unscaledDeltaTime);
}

void Input::startFrame(float unscaledDeltaTime) {
    m_clock += unscaledDeltaTime;
    m_keys.beginFrame();
    m_realMouse.beginFrame();
    m_mouse.beginFrame();
    // Taken before any event is applied, so that finishFrame can measure the whole frame's motion
    // as a single difference.
    m_lastMousePosition = m_mousePosition;
    for (int i = 0; i < m_gamepadCount; ++i) {
        m_gamepads[i].buttons.beginFrame();
    }
    m_anyGamepad.beginFrame();

    // Touches that ended stayed listed for the rest of their last frame and are dropped now.
    // Compacting in place keeps the others in the order they began.
    int kept = 0;
    for (int i = 0; i < m_touchCount; ++i) {
        if (!m_touches[i].endedThisFrame) {
            m_touches[kept++] = m_touches[i];
        }
    }
    m_touchCount = kept;
    for (int i = 0; i < m_touchCount; ++i) {
        TouchSlot& slot = m_touches[i];
        slot.framePosition = slot.touch.position;
        // This also clears last frame's Began, which is what allows applyTouchLifted to accept the
        // end of that touch from now on.
        slot.touch.phase = TouchPhase::Stationary; // until an event says otherwise
    }
}

std::span<const InputEvent> Input::receivedEvents() const {
    return m_received;
}

void Input::drainSource() {
    // Cleared even without a source, so receivedEvents() doesn't repeat an earlier frame's events.
    m_received.clear();
    if (!m_source) {
        return;
    }
    const auto events = m_source->events();
    m_received.assign(events.begin(), events.end());
    // New events go behind those still waiting from earlier frames, which preserves the order of
    // arrival.
    m_queue.insert(m_queue.end(), events.begin(), events.end());
    m_source->clearEvents();
}

// Dispatches one event. Only buttons, keys and the beginning or lifting of a touch can ask to
// wait; positions, sticks and sensor values simply overwrite the previous value, so several in one
// frame leave the last one standing.
bool Input::apply(const InputEvent& event) {
    switch (event.kind) {
    case Kind::KeyPressed:
        return applyKey(event, true);
    case Kind::KeyReleased:
        return applyKey(event, false);
    case Kind::MouseButtonPressed:
        return applyMouseButton(event, true);
    case Kind::MouseButtonReleased:
        return applyMouseButton(event, false);
    case Kind::MouseMoved:
        m_mousePosition = Vec2(event.value);
        return true;
    case Kind::TouchBegan:
        return applyTouchBegan(event);
    case Kind::TouchMoved:
        applyTouchMoved(event);
        return true;
    case Kind::TouchEnded:
        return applyTouchLifted(event, TouchPhase::Ended);
    case Kind::TouchCanceled:
        return applyTouchLifted(event, TouchPhase::Canceled);
    case Kind::GamepadConnected:
        applyGamepadConnected(event);
        return true;
    case Kind::GamepadDisconnected:
        applyGamepadDisconnected(event);
        return true;
    case Kind::GamepadButtonPressed:
        return applyGamepadButton(event, true);
    case Kind::GamepadButtonReleased:
        return applyGamepadButton(event, false);
    case Kind::GamepadLeftStick:
        applyStick(event, true);
        return true;
    case Kind::GamepadRightStick:
        applyStick(event, false);
        return true;
    case Kind::Acceleration:
        m_acceleration = event.value;
        return true;
    case Kind::TiltFromMouse:
        m_tiltFromMouse = event.code != 0;
        return true;
    case Kind::ScreenResized:
        m_screenWidth = std::max(0, int(event.value.x));
        m_screenHeight = std::max(0, int(event.value.y));
        return true;
    }
    // A kind that no case handles counts as used up; returning false would leave it at the head of
    // the queue and block all later input.
    return true;
}

bool Input::applyKey(const InputEvent& event, bool pressed) {
    if (event.code < 0 || event.code >= kKeyCount) {
        logWarning("input: ignoring an event for unknown key " + std::to_string(event.code));
        // True drops the event; the code is checked first because it becomes an index into the key
        // bank.
        return true;
    }
    return m_keys.set(std::size_t(event.code), pressed);
}

bool Input::applyMouseButton(const InputEvent& event, bool pressed) {
    if (event.code < 0 || event.code >= kMouseButtonCount) {
        return true; // extra buttons of gaming mice mean nothing here
    }
    return m_realMouse.set(std::size_t(event.code), pressed);
}

// Opens a slot at the end of the list. A finger turned away because the list is full has no slot,
// so its later moves and its lift find nothing and are ignored as well.
bool Input::applyTouchBegan(const InputEvent& event) {
    if (TouchSlot* slot = findTouch(event.code)) {
        if (slot->endedThisFrame) {
            // The ended slot still occupies this finger id. startFrame removes it next frame, and
            // the waiting event then opens a fresh slot.
            return false; // the same finger id again: the old touch ends first
        }
        logWarning("input: touch " + std::to_string(event.code) + " began twice");
        return true;
    }
    if (m_touchCount == kMaxTouches) {
        logWarning("input: too many touches; ignoring finger " + std::to_string(event.code));
        return true;
    }
    TouchSlot& slot = m_touches[m_touchCount++];
    // Slots are reused, and compaction leaves old contents behind the end of the list, so
    // everything is reset before the new values go in.
    slot = TouchSlot{};
    slot.touch.fingerId = event.code;
    slot.touch.phase = TouchPhase::Began;
    slot.touch.position = Vec2(event.value);
    slot.touch.tapCount = tapCountFor(slot.touch.position);
    slot.framePosition = slot.touch.position;
    return true;
}

void Input::applyTouchMoved(const InputEvent& event) {
    TouchSlot* slot = findTouch(event.code);
    if (slot && !slot->endedThisFrame) {
        slot->touch.position = Vec2(event.value);
    }
}

// Marks the touch as ended but leaves it in the list, so that the game can read its final phase
// and position this frame. For a tap whose begin and end arrive together, the end waits one frame.
bool Input::applyTouchLifted(const InputEvent& event, TouchPhase phase) {
    TouchSlot* slot = findTouch(event.code);
    if (!slot || slot->endedThisFrame) {
        return true;
    }
    if (slot->touch.phase == TouchPhase::Began) {
        return false; // a touch is seen beginning for a whole frame before it ends
    }
    slot->touch.phase = phase;
    slot->endedThisFrame = true;
    return true;
}

// m_gamepads and m_gamepadNames are parallel lists: entry i of both describes the same pad, so
// connecting and disconnecting must change both. A repeated connection of a known device is
// ignored and keeps its state.
void Input::applyGamepadConnected(const InputEvent& event) {
    if (findGamepad(event.device)) {
        return;
    }
    if (m_gamepadCount == kMaxGamepads) {
        logWarning("input: too many gamepads; ignoring one");
        return;
    }
    m_gamepads[m_gamepadCount++] = Gamepad{event.device, {}, {}, {}};
    const std::string_view name = event.nameView();
    m_gamepadNames.emplace_back(name.empty() ? std::string_view("Gamepad") : name);
}

// Closes the gap in both lists, so pads after the removed one move down by one index: with three
// pads, removing pad 0 turns pad 2 into pad 1. Buttons that only the removed pad held show as
// released on the merged pad, because mergeGamepads no longer finds them.
void Input::applyGamepadDisconnected(const InputEvent& event) {
    const Gamepad* pad = findGamepad(event.device);
    if (!pad) {
        return;
    }
    const int index = int(pad - m_gamepads.data());
    std::move(m_gamepads.begin() + index + 1, m_gamepads.begin() + m_gamepadCount,
              m_gamepads.begin() + index);
    --m_gamepadCount;
    m_gamepadNames.erase(m_gamepadNames.begin() + index);
}

bool Input::applyGamepadButton(const InputEvent& event, bool pressed) {
    Gamepad* pad = findGamepad(event.device);
    if (!pad || event.code < 0 || event.code >= gamepad::kButtonCount) {
        return true;
    }
    return pad->buttons.set(std::size_t(event.code), pressed);
}

void Input::applyStick(const InputEvent& event, bool left) {
    Gamepad* pad = findGamepad(event.device);
    if (!pad) {
        return;
    }
    // The dead zone works on x and y separately, so a stick pushed almost straight up reads as
    // exactly vertical.
    const Vec2 stick{deadZoned(event.value.x), deadZoned(event.value.y)};
    (left ? pad->leftStick : pad->rightStick) = stick;
}

// simulateMouse may move the mouse, so the delta comes after it; smoothAxes reads the merged d-pad
// buttons, so mergeGamepads comes before it.
void Input::finishFrame(float unscaledDeltaTime) {
    settleTouches();
    simulateMouse();
    m_mouseDelta = m_mousePosition - m_lastMousePosition;
    mergeGamepads();
    smoothAxes(unscaledDeltaTime);
}

// Works out each touch's motion, phase and timing once all of the frame's events are in. Several
// moves within one frame therefore collapse into one delta from the position at the start of the
// frame.
void Input::settleTouches() {
    for (int i = 0; i < m_touchCount; ++i) {
        TouchSlot& slot = m_touches[i];
        Touch& touch = slot.touch;
        // A new touch reports no motion, even if a move followed in the same frame; its position
        // is up to date, and the next frame measures from there.
        if (touch.phase == TouchPhase::Began) {
            touch.deltaPosition = Vec2(0.0f);
            touch.deltaTime = 0.0f;
            slot.changedAt = m_clock;
            continue;
        }
        touch.deltaPosition = touch.position - slot.framePosition;
        const bool moved = touch.deltaPosition != Vec2(0.0f);
        if (!slot.endedThisFrame) {
            touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        // Time since the touch last moved or began, not the frame time: a finger that rests for
        // two frames of 0.02 s and moves in the third reports 0.06 s.
        touch.deltaTime = float(m_clock - slot.changedAt);
        if (moved || slot.endedThisFrame) {
            slot.changedAt = m_clock;
        }
        // Only a touch that ended normally can be the start of a multi-tap; a canceled one leaves
        // the last tap as it was.
        if (touch.phase == TouchPhase::Ended) {
            m_lastTapEnd = m_clock;
            m_lastTapPosition = touch.position;
            m_lastTapCount = touch.tapCount;
        }
    }
}

// Rebuilds the visible buttons from the real ones every frame, so a simulated press vanishes by
// itself when no finger is left. Since startFrame has already stored the previous state, down()
// and up() work for simulated presses too.
void Input::simulateMouse() {
    m_mouse.held = m_realMouse.held;
    if (!m_simulateMouse || m_touchCount == 0) {
        return;
    }
    // A touch that ended this frame is still in the list, so the button's release is seen at the
    // place where the finger lifted.
    m_mousePosition = m_touches[0].touch.position;
    const bool fingerDown = std::any_of(m_touches.begin(), m_touches.begin() + m_touchCount,
                                        [](const TouchSlot& s) { return !s.endedThisFrame; });
    if (fingerDown) {
        m_mouse.held.set(0);
    }
}

// Rebuilds the union of all pads' buttons. The merged pad reports a press only when no pad held
// that button the frame before, and a release only when the last pad lets go.
void Input::mergeGamepads() {
    m_anyGamepad.held.reset();
    for (int i = 0; i < m_gamepadCount; ++i) {
        m_anyGamepad.held |= m_gamepads[i].buttons.held;
    }
}

// Moves each key axis towards its held direction at a fixed rate. With frames of 0.02 s a held key
// adds 0.06 per frame and reaches 1 in the 17th frame, about a third of a second.
void Input::smoothAxes(float unscaledDeltaTime) {
    for (SmoothedAxis& axis : m_axes) {
        const float target = rawKeys(axis);
        float& v = axis.value;
        if (target == 0.0f) {
            v = moveTowards(v, 0.0f, kAxisGravity * unscaledDeltaTime);
            continue;
        }
        // The signs differ only while reversing: from -0.6 with the positive key held, the value
        // jumps to 0 and moves to 0.06 within the same 0.02 s frame.
        if (v * target < 0.0f) {
            v = 0.0f; // snap: reversing starts from rest, not from the other side
        }
        v = clamp(moveTowards(v, target, kAxisSensitivity * unscaledDeltaTime), -1.0f, 1.0f);
    }
}

// Also finds touches that ended this frame, so callers have to check endedThisFrame themselves.
Input::TouchSlot* Input::findTouch(int fingerId) {
    for (int i = 0; i < m_touchCount; ++i) {
        if (m_touches[i].touch.fingerId == fingerId) {
            return &m_touches[i];
        }
    }
    return nullptr;
}

Input::Gamepad* Input::findGamepad(int device) {
    for (int i = 0; i < m_gamepadCount; ++i) {
        if (m_gamepads[i].device == device) {
            return &m_gamepads[i];
        }
    }
    return nullptr;
}

// Measures from the last finger lift to this touch's beginning. On a screen 1000 pixels high, a
// touch 0.2 s later and 30 pixels away continues the count, while one 60 pixels away starts again
// at 1. The initial m_lastTapEnd lies so far in the past that the first touch counts as 1.
int Input::tapCountFor(Vec2 position) const {
    const bool quick = m_clock - m_lastTapEnd <= kMultiTapSeconds;
    const bool near = glm::length(position - m_lastTapPosition) <= kTapSlop * float(m_screenHeight);
    return quick && near ? m_lastTapCount + 1 : 1;
}

// Gives -1, 0 or 1 without smoothing; holding both directions cancels to 0. The buttons come from
// the merged pad, so any pad's d-pad works.
float Input::rawKeys(const SmoothedAxis& axis) const {
    const auto held = [this](const Key(&keys)[2], int button) {
        return key(keys[0]) || key(keys[1]) || m_anyGamepad.held[std::size_t(button)];
    };
    const float positive = held(axis.positiveKeys, axis.positiveButton) ? 1.0f : 0.0f;
    const float negative = held(axis.negativeKeys, axis.negativeButton) ? 1.0f : 0.0f;
    return positive - negative;
}

// For the merged pad each component is chosen on its own: (0.5, -0.2) and (-0.7, 0.1) give (-0.7,
// -0.2). An index with no pad behind it reads as a centred stick.
Vec2 Input::stick(int pad, Vec2 Gamepad::*which) const {
    if (pad != kAnyGamepad) {
        return pad >= 0 && pad < m_gamepadCount ? m_gamepads[pad].*which : Vec2(0.0f);
    }
    Vec2 merged(0.0f);
    for (int i = 0; i < m_gamepadCount; ++i) {
        const Vec2 v = m_gamepads[i].*which;
        merged = {largerMagnitude(merged.x, v.x), largerMagnitude(merged.y, v.y)};
    }
    return merged;
}

// Names must match exactly, including case and the space in the mouse axes.
Input::AxisName Input::axisNamed(std::string_view name) const {
    if (name == "Horizontal") {
        return AxisName::Horizontal;
    }
    if (name == "Vertical") {
        return AxisName::Vertical;
    }
    if (name == "Mouse X") {
        return AxisName::MouseX;
    }
    if (name == "Mouse Y") {
        return AxisName::MouseY;
    }
    contentError("no input axis is named \"" + std::string(name) + "\"");
}

bool Input::key(Key k) const {
    return m_keys.held[std::size_t(k)];
}

bool Input::keyDown(Key k) const {
    return m_keys.down(std::size_t(k));
}

bool Input::keyUp(Key k) const {
    return m_keys.up(std::size_t(k));
}

bool Input::mouseButton(int button) const {
    assert(button >= 0 && button < kMouseButtonCount);
    // The mouse queries read m_mouse rather than m_realMouse, so simulated touches count as button
    // 0.
    return m_mouse.held[std::size_t(button)];
}

bool Input::mouseButtonDown(int button) const {
    assert(button >= 0 && button < kMouseButtonCount);
    return m_mouse.down(std::size_t(button));
}

bool Input::mouseButtonUp(int button) const {
    assert(button >= 0 && button < kMouseButtonCount);
    return m_mouse.up(std::size_t(button));
}

const Touch& Input::touch(int index) const {
    assert(index >= 0 && index < m_touchCount);
    // Builds with NDEBUG compile the assert out, so a bad index then yields the empty touch
    // instead of reading a stale slot.
    if (index < 0 || index >= m_touchCount) {
        return noTouch();
    }
    return m_touches[index].touch;
}

// Returns null for an index with no connected pad, which the three button queries turn into false.
const Input::GamepadButtons* Input::gamepadButtons(int pad) const {
    if (pad == kAnyGamepad) {
        return &m_anyGamepad;
    }
    return pad >= 0 && pad < m_gamepadCount ? &m_gamepads[pad].buttons : nullptr;
}

bool Input::gamepadButton(int button, int pad) const {
    assert(button >= 0 && button < gamepad::kButtonCount);
    const GamepadButtons* buttons = gamepadButtons(pad);
    return buttons && buttons->held[std::size_t(button)];
}

bool Input::gamepadButtonDown(int button, int pad) const {
    assert(button >= 0 && button < gamepad::kButtonCount);
    const GamepadButtons* buttons = gamepadButtons(pad);
    return buttons && buttons->down(std::size_t(button));
}

bool Input::gamepadButtonUp(int button, int pad) const {
    assert(button >= 0 && button < gamepad::kButtonCount);
    const GamepadButtons* buttons = gamepadButtons(pad);
    return buttons && buttons->up(std::size_t(button));
}

Vec2 Input::gamepadLeftStick(int pad) const {
    return stick(pad, &Gamepad::leftStick);
}

Vec2 Input::gamepadRightStick(int pad) const {
    return stick(pad, &Gamepad::rightStick);
}

// Keys and stick compete by magnitude rather than adding up: keys at 0.3 and a stick at -0.8 give
// -0.8. The enumerator also picks the stick component, x for Horizontal and y for Vertical, so the
// order of AxisName matters here as well.
float Input::axis(std::string_view name) const {
    switch (const AxisName which = axisNamed(name)) {
    case AxisName::Horizontal:
    case AxisName::Vertical: {
        const float keys = m_axes[std::size_t(which)].value;
        return largerMagnitude(std::abs(keys) < kAxisDead ? 0.0f : keys,
                               gamepadLeftStick()[int(which)]);
    }
    case AxisName::MouseX:
        return m_mouseDelta.x * kMouseAxisSensitivity;
    case AxisName::MouseY:
        return m_mouseDelta.y * kMouseAxisSensitivity;
    }
    return 0.0f;
}

// Differs from axis() only for keys and d-pad, which skip the smoothing; the stick and mouse
// values are the same.
float Input::axisRaw(std::string_view name) const {
    switch (const AxisName which = axisNamed(name)) {
    case AxisName::Horizontal:
    case AxisName::Vertical:
        return largerMagnitude(rawKeys(m_axes[std::size_t(which)]), gamepadLeftStick()[int(which)]);
    case AxisName::MouseX:
        return m_mouseDelta.x * kMouseAxisSensitivity;
    case AxisName::MouseY:
        return m_mouseDelta.y * kMouseAxisSensitivity;
    }
    return 0.0f;
}

// The state's layout; a change here changes what replays hold, so their format's version.
namespace {

// Packs eight bits to a byte, lowest index in the lowest bit, with the last byte padded with
// zeros. Ten bits with 0 and 9 set become the bytes 1 and 2.
template <std::size_t N> void writeBits(ByteWriter& out, const std::bitset<N>& bits) {
    for (std::size_t i = 0; i < N; i += 8) {
        std::uint8_t b = 0;
        for (std::size_t j = 0; j < 8 && i + j < N; ++j) {
            b = std::uint8_t(b | (bits[i + j] ? 1u << j : 0u));
        }
        out.u8(b);
    }
}

template <std::size_t N> std::bitset<N> readBits(ByteReader& in) {
    std::bitset<N> bits;
    for (std::size_t i = 0; i < N; i += 8) {
        const std::uint8_t b = in.u8();
        for (std::size_t j = 0; j < 8 && i + j < N; ++j) {
            bits[i + j] = (b >> j) & 1u;
        }
    }
    return bits;
}

void writeVec2(ByteWriter& out, Vec2 v) {
    out.f32(v.x);
    out.f32(v.y);
}

Vec2 readVec2(ByteReader& in) {
    const float x = in.f32();
    return {x, in.f32()};
}

// Stores the exact bit pattern, so a restored clock gives the same tap and touch timing as the
// saved one.
void writeDouble(ByteWriter& out, double v) {
    out.u64(bitCast<std::uint64_t>(v));
}

double readDouble(ByteReader& in) {
    return bitCast<double>(in.u64());
}

} // namespace

// The banks' changed bits are left out because startFrame clears them before the next event is
// applied. The source, the received events and the axes' key bindings are not part of the state
// either.
void Input::saveState(ByteWriter& out) const {
    InputEventCodec codec;
    out.varint(m_queue.size());
    for (const InputEvent& event : m_queue) {
        codec.write(out, event);
    }
    writeDouble(out, m_clock);
    for (const auto* bank : {&m_keys}) {
        writeBits(out, bank->held);
        writeBits(out, bank->previous);
    }
    for (const auto* bank : {&m_realMouse, &m_mouse}) {
        writeBits(out, bank->held);
        writeBits(out, bank->previous);
    }
    writeVec2(out, m_mousePosition);
    writeVec2(out, m_mouseDelta);
    writeVec2(out, m_lastMousePosition);
    out.u8(m_simulateMouse ? 1 : 0);
    out.varint(std::uint64_t(m_touchCount));
    for (int i = 0; i < m_touchCount; ++i) {
        const TouchSlot& slot = m_touches[std::size_t(i)];
        out.signedVarint(slot.touch.fingerId);
        out.u8(std::uint8_t(slot.touch.phase));
        writeVec2(out, slot.touch.position);
        writeVec2(out, slot.touch.deltaPosition);
        out.f32(slot.touch.deltaTime);
        out.signedVarint(slot.touch.tapCount);
        writeVec2(out, slot.framePosition);
        writeDouble(out, slot.changedAt);
        out.u8(slot.endedThisFrame ? 1 : 0);
    }
    writeDouble(out, m_lastTapEnd);
    writeVec2(out, m_lastTapPosition);
    out.signedVarint(m_lastTapCount);
    out.varint(std::uint64_t(m_gamepadCount));
    for (int i = 0; i < m_gamepadCount; ++i) {
        const Gamepad& pad = m_gamepads[std::size_t(i)];
        out.signedVarint(pad.device);
        writeBits(out, pad.buttons.held);
        writeBits(out, pad.buttons.previous);
        writeVec2(out, pad.leftStick);
        writeVec2(out, pad.rightStick);
        out.text(m_gamepadNames[std::size_t(i)]);
    }
    writeBits(out, m_anyGamepad.held);
    writeBits(out, m_anyGamepad.previous);
    for (const SmoothedAxis& axis : m_axes) {
        out.f32(axis.value);
    }
    out.f32(m_acceleration.x);
    out.f32(m_acceleration.y);
    out.f32(m_acceleration.z);
    out.u8(m_tiltFromMouse ? 1 : 0);
    out.signedVarint(m_screenWidth);
    out.signedVarint(m_screenHeight);
}

bool Input::loadState(ByteReader& in) {
    // Everything is read into a separate object and copied over only after the last check, so a
    // failure halfway leaves this one untouched. The reader has still moved on by then.
    Input read;
    InputEventCodec codec;
    const auto queued = std::size_t(in.count(kQueueCapacity));
    for (std::size_t i = 0; i < queued && in.ok(); ++i) {
        InputEvent event;
        if (!codec.read(in, event)) {
            return false;
        }
        read.m_queue.push_back(event);
    }
    read.m_clock = readDouble(in);
    read.m_keys.held = readBits<kKeyCount>(in);
    read.m_keys.previous = readBits<kKeyCount>(in);
    for (auto* bank : {&read.m_realMouse, &read.m_mouse}) {
        bank->held = readBits<kMouseButtonCount>(in);
        bank->previous = readBits<kMouseButtonCount>(in);
    }
    read.m_mousePosition = readVec2(in);
    read.m_mouseDelta = readVec2(in);
    read.m_lastMousePosition = readVec2(in);
    read.m_simulateMouse = in.u8() != 0;
    read.m_touchCount = int(in.count(kMaxTouches));
    for (int i = 0; i < read.m_touchCount && in.ok(); ++i) {
        TouchSlot& slot = read.m_touches[std::size_t(i)];
        slot.touch.fingerId = int(in.signedVarint());
        const std::uint8_t phase = in.u8();
        // The byte is checked before the cast, so that no phase beyond the last enumerator gets
        // into the state.
        if (phase > std::uint8_t(TouchPhase::Canceled)) {
            return false;
        }
        slot.touch.phase = TouchPhase(phase);
        slot.touch.position = readVec2(in);
        slot.touch.deltaPosition = readVec2(in);
        slot.touch.deltaTime = in.f32();
        slot.touch.tapCount = int(in.signedVarint());
        slot.framePosition = readVec2(in);
        slot.changedAt = readDouble(in);
        slot.endedThisFrame = in.u8() != 0;
    }
    read.m_lastTapEnd = readDouble(in);
    read.m_lastTapPosition = readVec2(in);
    read.m_lastTapCount = int(in.signedVarint());
    read.m_gamepadCount = int(in.count(kMaxGamepads));
    for (int i = 0; i < read.m_gamepadCount && in.ok(); ++i) {
        Gamepad& pad = read.m_gamepads[std::size_t(i)];
        pad.device = int(in.signedVarint());
        pad.buttons.held = readBits<gamepad::kButtonCount>(in);
        pad.buttons.previous = readBits<gamepad::kButtonCount>(in);
        pad.leftStick = readVec2(in);
        pad.rightStick = readVec2(in);
        read.m_gamepadNames.push_back(in.text(InputEvent::kNameCapacity - 1));
    }
    read.m_anyGamepad.held = readBits<gamepad::kButtonCount>(in);
    read.m_anyGamepad.previous = readBits<gamepad::kButtonCount>(in);
    for (SmoothedAxis& axis : read.m_axes) {
        axis.value = in.f32();
    }
    read.m_acceleration.x = in.f32();
    read.m_acceleration.y = in.f32();
    read.m_acceleration.z = in.f32();
    read.m_tiltFromMouse = in.u8() != 0;
    read.m_screenWidth = int(in.signedVarint());
    read.m_screenHeight = int(in.signedVarint());
    if (!in.ok()) {
        return false;
    }
    copyStateFrom(read);
    return true;
}

// Takes a non-const argument because the gamepad names are moved out of it. m_source is
// deliberately not copied, so the object stays connected to its own source.
void Input::copyStateFrom(Input& other) {
    // Assigning rather than moving keeps the buffer this object reserved in its constructor.
    m_queue.assign(other.m_queue.begin(), other.m_queue.end());
    // The events received before the load belong to the replaced state.
    m_received.clear();
    m_clock = other.m_clock;
    m_keys = other.m_keys;
    m_realMouse = other.m_realMouse;
    m_mouse = other.m_mouse;
    m_mousePosition = other.m_mousePosition;
    m_mouseDelta = other.m_mouseDelta;
    m_lastMousePosition = other.m_lastMousePosition;
    m_simulateMouse = other.m_simulateMouse;
    m_touches = other.m_touches;
    m_touchCount = other.m_touchCount;
    m_lastTapEnd = other.m_lastTapEnd;
    m_lastTapPosition = other.m_lastTapPosition;
    m_lastTapCount = other.m_lastTapCount;
    m_gamepads = other.m_gamepads;
    m_gamepadCount = other.m_gamepadCount;
    m_gamepadNames = std::move(other.m_gamepadNames);
    m_anyGamepad = other.m_anyGamepad;
    for (std::size_t i = 0; i < m_axes.size(); ++i) {
        // Only the smoothed value is state; keys and buttons stay as the constructor bound them.
        m_axes[i].value = other.m_axes[i].value;
    }
    m_acceleration = other.m_acceleration;
    m_tiltFromMouse = other.m_tiltFromMouse;
    m_screenWidth = other.m_screenWidth;
    m_screenHeight = other.m_screenHeight;
}

} // namespace sky
