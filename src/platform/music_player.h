#pragma once

namespace sky {

// The native music player: one streamed track.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
};

} // namespace sky
