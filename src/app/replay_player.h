#pragma once

#include "platform/input_source.h"
#include "state/ReplayFile.h"

#include <optional>

namespace sky {
class World;
}

namespace skylorn {

class ReplayDisplay;

// Plays a ReplayFile back into a world: gives DataHolder the round's settings, options and
// progress, loads its arena, puts back what the round started from, and steps its frames
// with their own input, focus changes and frame times. The world's own input source and
// display events stay out of the round (a window's keys are the viewer's).
class ReplayPlayer {
public:
    explicit ReplayPlayer(const ReplayFile& file);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    void start(sky::World& world);
    bool finished() const;
    float nextFrameTime() const;  // of the frame step() plays next
    void step(sky::World& world); // one frame of the round
    // Gives the world back its own input source and display.
    void stop(sky::World& world);
    // Frames stepped, counted as the round's summary counts them.
    int frame() const { return m_frame; }
    const ReplayFile& file() const { return m_file; }
    ReplayDisplay& display() { return *m_display; } // once started

private:
    class Input : public sky::InputSource {
    public:
        void feed(std::span<const sky::InputEvent> events);
    };

    void continueAsRestart(sky::World& world);
    void putBackStart(sky::World& world);

    const ReplayFile& m_file;
    ReplayFrameReader m_reader;
    ReplayFrame m_next;
    bool m_hasNext = false;
    bool m_restartPending = false; // the frame before a restarted round is still to step
    int m_frame = 0;
    Input m_input;
    sky::InputSource* m_worldInput = nullptr;
    ReplayDisplay* m_display = nullptr;
};

} // namespace skylorn
