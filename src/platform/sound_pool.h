#pragma once

namespace sky {

// The native sound pool: short sounds on a fixed number of streams.
class SoundPool {
public:
    virtual ~SoundPool() = default;
};

} // namespace sky
