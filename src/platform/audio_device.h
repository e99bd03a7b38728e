#pragma once

namespace sky {

// Plays the clips of engine sound emitters.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
};

} // namespace sky
