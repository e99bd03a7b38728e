/*
 * Turns scripted player actions into InputEvents and queues them through InputSource, whose push
 * rounds, merges and limits them. Apart from the next gamepad id it adds no state of its own, so a
 * release without a press, or a button on a device that was never connected, is queued as given.
 */
#include "platform/headless/scripted_input_source.h"

#include "platform/platform.h"

#include <cassert>

namespace sky {

using Kind = InputEvent::Kind;

ScriptedInputSource::ScriptedInputSource(int screenWidth, int screenHeight) {
    // Queues a ScreenResized event, so the screen size reaches the reader with the first batch of
    // events.
    setScreenSize(screenWidth, screenHeight);
}

void ScriptedInputSource::pressKey(Key key) {
    sendKey(key, true);
}

void ScriptedInputSource::releaseKey(Key key) {
    sendKey(key, false);
}

void ScriptedInputSource::setMousePosition(Vec2 pixels) {
    send(Kind::MouseMoved, 0, {pixels, 0.0f});
}

void ScriptedInputSource::pressMouseButton(int button) {
    send(Kind::MouseButtonPressed, button);
}

void ScriptedInputSource::releaseMouseButton(int button) {
    send(Kind::MouseButtonReleased, button);
}

void ScriptedInputSource::touchBegin(int fingerId, Vec2 position) {
    send(Kind::TouchBegan, fingerId, {position, 0.0f});
}

void ScriptedInputSource::touchMove(int fingerId, Vec2 position) {
    send(Kind::TouchMoved, fingerId, {position, 0.0f});
}

void ScriptedInputSource::touchEnd(int fingerId) {
    // Carries no position: push would zero it, since valueComponents gives 0 for this kind.
    send(Kind::TouchEnded, fingerId);
}

void ScriptedInputSource::touchCancel(int fingerId) {
    send(Kind::TouchCanceled, fingerId);
}

int ScriptedInputSource::connectGamepad(std::string_view name) {
    // Ids count up from 1 and are not reused after a disconnect, so a late event for an old device
    // cannot be taken for one of a newer device.
    const int device = m_nextDevice++;
    pushGamepadConnected(device, name);
    return device;
}

void ScriptedInputSource::disconnectGamepad(int device) {
    send(Kind::GamepadDisconnected, 0, {}, device);
}

void ScriptedInputSource::pressGamepadButton(int device, int button) {
    send(Kind::GamepadButtonPressed, button, {}, device);
}

void ScriptedInputSource::releaseGamepadButton(int device, int button) {
    send(Kind::GamepadButtonReleased, button, {}, device);
}

void ScriptedInputSource::setLeftStick(int device, Vec2 stick) {
    send(Kind::GamepadLeftStick, 0, {stick, 0.0f}, device);
}

void ScriptedInputSource::setRightStick(int device, Vec2 stick) {
    send(Kind::GamepadRightStick, 0, {stick, 0.0f}, device);
}

void ScriptedInputSource::setAcceleration(Vec3 gravity) {
    send(Kind::Acceleration, 0, gravity);
}

void ScriptedInputSource::setTiltFromMouse(bool fromMouse) {
    send(Kind::TiltFromMouse, fromMouse ? 1 : 0);
}

void ScriptedInputSource::setScreenSize(int width, int height) {
    // The size is clamped like other values, so a side above 8000 is kept as 8000, and a resize
    // directly after another replaces it.
    send(Kind::ScreenResized, 0, {float(width), float(height), 0.0f});
}

ScriptedInputSource& scriptedInput(Platform& platform) {
    auto* source = dynamic_cast<ScriptedInputSource*>(platform.input.get());
    assert(source && "the world was not made with the headless platform");
    return *source;
}

} // namespace sky
