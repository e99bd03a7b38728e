/*
 * Holds the queue between a backend and the engine. Events enter through push, which first rounds
 * and clamps their values, then either overwrites the newest event or appends, and they stay until
 * clearEvents. The static value functions define the precision and range per kind, and the event
 * codec uses the same ones, so changing a number there also changes what encoded bytes mean.
 */
#include "platform/input_source.h"

#include "core/log.h"

#include <algorithm>
#include <cmath>

namespace sky {

std::string_view InputEvent::nameView() const {
    // Without a zero the search stops at the end of the array, so the view never runs past it.
    const auto end = std::find(name.begin(), name.end(), '\0');
    return {name.data(), std::size_t(end - name.begin())};
}

InputSource::InputSource() {
    // push never grows the queue beyond this, so appending does not reallocate.
    m_events.reserve(kCapacity);
}

void InputSource::clearEvents() {
    m_events.clear();
    // Lets the next overflow warn again; until then one warning stands for all the dropped events.
    m_overflowReported = false;
}

int InputSource::valueComponents(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::MouseMoved:
    case InputEvent::Kind::TouchBegan:
    case InputEvent::Kind::TouchMoved:
    case InputEvent::Kind::GamepadLeftStick:
    case InputEvent::Kind::GamepadRightStick:
    case InputEvent::Kind::ScreenResized:
        return 2;
    case InputEvent::Kind::Acceleration:
        return 3;
    default:
        return 0;
    }
}

double InputSource::valueSteps(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::MouseMoved:
    case InputEvent::Kind::TouchBegan:
    case InputEvent::Kind::TouchMoved:
        return 1000.0;
    case InputEvent::Kind::ScreenResized:
        return 1.0;
    default:
        return 100000.0;
    }
}

double InputSource::valueLimit(InputEvent::Kind kind) {
    switch (kind) {
    case InputEvent::Kind::MouseMoved:
    case InputEvent::Kind::TouchBegan:
    case InputEvent::Kind::TouchMoved:
    case InputEvent::Kind::ScreenResized:
        return 8000.0; // pixels: a float holds every 1/1000 below 8192
    default:
        return 64.0; // a float holds every 1/100000 below 84
    }
}

Vec3 InputSource::quantized(InputEvent::Kind kind, Vec3 value) {
    const int components = valueComponents(kind);
    const double steps = valueSteps(kind);
    const double limit = valueLimit(kind);
    Vec3 q{};
    for (int i = 0; i < components; ++i) {
        // NaN and infinities become 0 rather than a limit. Finite values are clamped first: a
        // mouse x of 9000 becomes 8000, and a stick at 0.123456 becomes 0.12346.
        const double v =
            std::isfinite(value[i]) ? std::clamp(double(value[i]), -limit, limit) : 0.0;
        q[i] = float(std::round(v * steps) / steps);
    }
    return q;
}

void InputSource::push(const InputEvent& original) {
    InputEvent event = original;
    event.value = quantized(event.kind, event.value);
    // Tested before the capacity, so a full queue still takes a newer state in place of its last
    // event.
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
    // Keeps at most 47 characters, so the zero-filled array still ends in a zero.
    const std::size_t length = std::min(name.size(), InputEvent::kNameCapacity - 1);
    std::copy_n(name.begin(), length, event.name.begin());
    push(event);
}

bool InputSource::replacesLast(const InputEvent& event) const {
    if (m_events.empty() || m_events.back().kind != event.kind) {
        return false;
    }
    // Only the newest event may be replaced, which preserves order: move, press, move stays three
    // events, and the press keeps the position it happened at.
    const InputEvent& last = m_events.back();
    switch (event.kind) {
    case InputEvent::Kind::MouseMoved:
    case InputEvent::Kind::Acceleration:
    case InputEvent::Kind::ScreenResized:
        return true;
    case InputEvent::Kind::TouchMoved:
        // Another finger's move must not be overwritten, so two fingers reporting in turn are not
        // merged.
        return last.code == event.code;
    case InputEvent::Kind::GamepadLeftStick:
    case InputEvent::Kind::GamepadRightStick:
        return last.device == event.device;
    default:
        return false;
    }
}

} // namespace sky
