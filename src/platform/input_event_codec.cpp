/*
 * Packs input events into bytes and unpacks them again. The kind comes first and decides which of
 * code, device, name and value components follow, so write and read must ask the same questions in
 * the same order. Values travel as whole steps, for most kinds as differences from the history in
 * m_last, which both sides advance identically; skipping or repeating an event on one side shifts
 * the values decoded after it.
 */
#include "platform/input_event_codec.h"

#include "core/byte_stream.h"

#include <cmath>

namespace sky {

namespace {

using Kind = InputEvent::Kind;

// Relies on ScreenResized being the last Kind; a kind added after it would be refused by read
// until this changes.
constexpr int kKindCount = int(Kind::ScreenResized) + 1;

// Part of the byte layout: moving a kind between the two answers makes bytes written earlier
// unreadable.
bool hasCode(Kind kind) {
    switch (kind) {
    case Kind::KeyPressed:
    case Kind::KeyReleased:
    case Kind::MouseButtonPressed:
    case Kind::MouseButtonReleased:
    case Kind::TouchBegan:
    case Kind::TouchMoved:
    case Kind::TouchEnded:
    case Kind::TouchCanceled:
    case Kind::GamepadButtonPressed:
    case Kind::GamepadButtonReleased:
    case Kind::TiltFromMouse:
        return true;
    default:
        return false;
    }
}

bool hasDevice(Kind kind) {
    switch (kind) {
    case Kind::GamepadConnected:
    case Kind::GamepadDisconnected:
    case Kind::GamepadButtonPressed:
    case Kind::GamepadButtonReleased:
    case Kind::GamepadLeftStick:
    case Kind::GamepadRightStick:
        return true;
    default:
        return false;
    }
}

// The largest step number either way: 8000 * 1000 = 8000000 for a mouse position, 64 * 100000 =
// 6400000 for a stick.
std::int64_t StepLimit(Kind kind) {
    return std::int64_t(InputSource::valueLimit(kind) * InputSource::valueSteps(kind));
}

} // namespace

int InputEventCodec::channelOf(const InputEvent& event) {
    switch (event.kind) {
    case Kind::MouseMoved:
        return kMouse;
    case Kind::TouchBegan:
    case Kind::TouchMoved:
        // Began and moved share a finger's channel, so the first move is already a small
        // difference. Fingers outside 0 to 9 have no history and are written as absolute steps.
        return event.code >= 0 && event.code < 10 ? kTouch + event.code : -1;
    case Kind::GamepadLeftStick:
        return kLeftStick;
    case Kind::GamepadRightStick:
        return kRightStick;
    case Kind::Acceleration:
        return kTilt;
    case Kind::ScreenResized:
        return kScreen;
    default:
        return -1;
    }
}

void InputEventCodec::write(const Writers& streams, const InputEvent& event) {
    ByteWriter& out = streams.events;
    out.u8(std::uint8_t(event.kind));
    if (hasCode(event.kind)) {
        out.signedVarint(event.code);
    }
    if (hasDevice(event.kind)) {
        out.signedVarint(event.device);
    }
    if (event.kind == Kind::GamepadConnected) {
        out.text(event.nameView());
    }
    const int components = InputSource::valueComponents(event.kind);
    const double steps = InputSource::valueSteps(event.kind);
    const int channel = channelOf(event);
    // Quantizing again keeps an event that never went through push within the limits read
    // enforces.
    const Vec3 value = InputSource::quantized(event.kind, event.value);
    for (int i = 0; i < components; ++i) {
        // Rounding undoes the float error: 36.01 is stored slightly off, but times 1000 it rounds
        // to 36010. If the next value is 36.012, only the difference 2 is written.
        const auto step = std::int64_t(std::llround(double(value[i]) * steps));
        // A reference must bind to something; without a channel this touch slot is neither read
        // nor changed.
        std::int64_t& last = channel >= 0 ? m_last[std::size_t(channel)][std::size_t(i)]
                                          : m_last[kTouch][std::size_t(i)];
        streams.values[std::size_t(i)]->signedVarint(channel >= 0 ? step - last : step);
        if (channel >= 0) {
            last = step;
        }
    }
}

bool InputEventCodec::read(const Readers& streams, InputEvent& event) {
    ByteReader& in = streams.events;
    event = InputEvent{};
    const int kind = in.u8();
    if (!in.ok() || kind >= kKindCount) {
        return false;
    }
    event.kind = Kind(kind);
    if (hasCode(event.kind)) {
        event.code = int(in.signedVarint());
    }
    if (hasDevice(event.kind)) {
        event.device = int(in.signedVarint());
    }
    if (event.kind == Kind::GamepadConnected) {
        // The limit leaves room for the terminating zero, which the reset of the event has already
        // put there.
        const std::string name = in.text(InputEvent::kNameCapacity - 1);
        std::copy(name.begin(), name.end(), event.name.begin());
    }
    const int components = InputSource::valueComponents(event.kind);
    const double steps = InputSource::valueSteps(event.kind);
    const std::int64_t limit = StepLimit(event.kind);
    const int channel = channelOf(event);
    for (int i = 0; i < components; ++i) {
        ByteReader& values = *streams.values[std::size_t(i)];
        std::int64_t step = values.signedVarint();
        if (!values.ok()) {
            return false;
        }
        // Two steps within the limit differ by at most twice the limit, as when going from one
        // edge to the other.
        if (step < -2 * limit || step > 2 * limit) {
            return false; // also keeps the sum below from overflowing
        }
        if (channel >= 0) {
            // The history moves before the final range check, so after a false result this codec
            // cannot go on to the next event.
            std::int64_t& last = m_last[std::size_t(channel)][std::size_t(i)];
            step += last;
            last = step;
        }
        if (step < -limit || step > limit) {
            return false;
        }
        event.value[i] = float(double(step) / steps);
    }
    return in.ok();
}

} // namespace sky
