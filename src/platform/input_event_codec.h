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
    // Where the parts of events go: kinds, codes and names to one stream, each component of
    // the values to its own, where a compressor finds their likeness. All four may be one.
    template <class Stream> struct Streams {
        Stream& events;
        std::array<Stream*, 3> values;
    };
    using Writers = Streams<ByteWriter>;
    using Readers = Streams<ByteReader>;

    void write(ByteWriter& out, const InputEvent& event) {
        write(Writers{out, {&out, &out, &out}}, event);
    }
    void write(const Writers& out, const InputEvent& event);
    // False when the bytes are no event this codec wrote; `event` is then unspecified.
    bool read(ByteReader& in, InputEvent& event) {
        return read(Readers{in, {&in, &in, &in}}, event);
    }
    bool read(const Readers& in, InputEvent& event);

private:
    enum Channel { kMouse, kTouch, kLeftStick = kTouch + 10, kRightStick, kTilt, kScreen, kCount };

    static int channelOf(const InputEvent& event);
    std::array<std::array<std::int64_t, 3>, kCount> m_last{};
};

} // namespace sky
