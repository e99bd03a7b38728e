#pragma once

#include "platform/input_source.h"

#include <array>

namespace sky {

class ByteReader;
class ByteWriter;

// Input events as bytes, for replays and for the input state kept with them. Positions,
// sticks and tilt go as whole steps (the steps InputSource keeps them to), each the
// difference from the last one of its kind, so a finger dragged across the screen costs a
// few bytes a frame. A writer and the reader of its bytes keep the same history: each starts
// fresh and sees the same events in the same order.
class InputEventCodec {
public:
    void write(ByteWriter& out, const InputEvent& event);
    // False when the bytes are no event this codec wrote; `event` is then unspecified.
    bool read(ByteReader& in, InputEvent& event);

private:
    enum Channel { kMouse, kTouch, kLeftStick = kTouch + 10, kRightStick, kTilt, kScreen, kCount };

    static int channelOf(const InputEvent& event);
    std::array<std::array<std::int64_t, 3>, kCount> m_last{};
};

} // namespace sky
