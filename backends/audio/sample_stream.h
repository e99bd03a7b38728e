#pragma once

#include "audio/frame_source.h"

#include <cstdint>

namespace sky {

// A decoded piece of known length that can jump to any frame: what music streams from.
class SampleStream : public FrameSource {
public:
    virtual int rate() const = 0;
    virtual int channels() const = 0; // 1 or 2
    virtual std::int64_t frames() const = 0;
    // False when the decoder cannot get there; where it stands then is unknown.
    virtual bool seek(std::int64_t frame) = 0;
};

} // namespace sky
