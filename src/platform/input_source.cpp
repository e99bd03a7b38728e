/*
 * Collects input events in arrival order in one bounded queue. Whatever the source, an event ends
 * in push, which merges it into the last entry, appends it, or drops it when the queue is full.
 * The reader has to call clearEvents after taking the events, which makes room again and rearms
 * the overflow warning.
 */
#include "platform/input_source.h"

#include "core/log.h"

#include <algorithm>

namespace sky {

std::string_view InputEvent::nameView() const {
    const auto end = std::find(name.begin(), name.end(), '\0');
    return {name.data(), std::size_t(end - name.begin())};
}

InputSource::InputSource() {
    m_events.reserve(kCapacity);
}

void InputSource::clearEvents() {
    m_events.clear();
    m_overflowReported = false;
}

void InputSource::push(const InputEvent& event) {
    // Tested before the capacity, so a full queue whose last entry is a mouse move still takes the
    // newest position.
    if (replacesLast(event)) {
        m_events.back() = event;
        return;
    }
    if (m_events.size() >= kCapacity) {
        if (!m_overflowReported) {
            logWarning("input events are not being read; dropping the newest");
            m_overflowReported = true;
        }
        return;
    }
    m_events.push_back(event);
}

void InputSource::sendKey(Key key, bool pressed) {
    send(pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased, int(key));
}

void InputSource::send(InputEvent::Kind kind, int code, Vec3 value, int device) {
    InputEvent event;
    event.kind = kind;
    event.code = code;
    event.value = value;
    event.device = device;
    push(event);
}

void InputSource::pushGamepadConnected(int device, std::string_view name) {
    InputEvent event;
    event.kind = InputEvent::Kind::GamepadConnected;
    event.device = device;
    // Leaves the last byte of the zeroed array as terminator: a 60-byte name keeps its first 47
    // bytes.
    const std::size_t length = std::min(name.size(), InputEvent::kNameCapacity - 1);
    std::copy_n(name.begin(), length, event.name.begin());
    push(event);
}

// Compares with the last entry only, so the order against other events survives: move, key press,
// move stays three events, and the press keeps the position it happened at.
bool InputSource::replacesLast(const InputEvent& event) const {
    if (m_events.empty() || m_events.back().kind != event.kind) {
        return false;
    }
    const InputEvent& last = m_events.back();
    switch (event.kind) {
    case InputEvent::Kind::MouseMoved:
    case InputEvent::Kind::Acceleration:
    case InputEvent::Kind::ScreenResized:
        return true;
    case InputEvent::Kind::TouchMoved:
        return last.code == event.code;
    case InputEvent::Kind::GamepadLeftStick:
    case InputEvent::Kind::GamepadRightStick:
        return last.device == event.device;
    default:
        return false;
    }
}

} // namespace sky
