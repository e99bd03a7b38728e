#pragma once

#include "core/byte_stream.h"
#include "core/types.h"
#include "platform/app_display.h"
#include "platform/input_event_codec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skylorn {

// One round as a file: what it started from (the player's settings, options and progress,
// the random source, the input state, and for a round started by play again where the
// character and the camera stood) and what reached the game in each of its frames (the
// input events, the window's focus changes, the frame time). Played back into a fresh arena
// it is the same round, frame for frame. The layout is in docs/replay-format.md.
struct ReplayFile {
    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr std::size_t kMaxBodyBytes = std::size_t(64) << 20;
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr float kTimeSteps = 4096.0f; // recorded frame times are whole 1/4096 s

    // What a listing needs without unpacking the frames.
    struct Header {
        std::string gameVersion;
        std::int64_t recordedAt = 0; // seconds since 1970, UTC
        int round = 1;               // the round's number in its run
        std::uint64_t runSeed = 0;   // the run's seed, as its summary printed it
        int stage = 0;               // 0..2
        int mode = 0;                // 0 normal, 1 daily
        int character = 1;           // 1..8, the one that played
        int score = 0;
        int frames = 0;        // counted as the round's summary counts them
        int fatalFrame = 0;    // of those, the one with the fatal hit; 0 when it never came
        int fatalRobot = 0;    // the robot that fired it, by arrival in the round (1 the first)
        bool fixedStep = true; // every frame 1/60 s (headless, screenshots); else recorded
    };

    // What the round started from.
    struct Start {
        std::array<int, 7> settings{};
        std::array<int, 3> options{};
        std::array<int, 11> statistics{};
        std::array<int, 6> bestScores{}; // normal stages 0..2, then daily
        sky::Vec2 tiltCenter{};
        sky::LocalDate day;   // a daily round's draws come from it
        bool restart = false; // by play again; else by entering the arena
        std::uint64_t randomSeed = 0;
        std::uint64_t randomDraws = 0;
        std::vector<std::uint8_t> inputState; // sky::Input::saveState
        // A restart continues an arena that was already there; this is what of it matters.
        sky::Vec3 playerPosition{};
        sky::Quat playerRotation{1.0f, 0.0f, 0.0f, 0.0f};
        sky::Vec3 cameraPosition{};
        sky::Quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
        sky::Vec3 joystickPosition{}; // the floating joystick's, under the camera
        bool joystickShown = false;
        float restartFrameTime = kFixedStep; // the frame in which play again was chosen
    };

    Header header;
    Start start;
    int frameCount = 0;
    // The frames as ReplayFrameWriter writes them: their tags, times and events, then each
    // component of the events' values, apart so that the compressor finds their likeness.
    static constexpr std::size_t kStreams = 4;
    std::array<std::vector<std::uint8_t>, kStreams> frameStreams;

    std::vector<std::uint8_t> write() const; // the file's bytes

    static struct ReplayReadResult read(std::span<const std::uint8_t> bytes,
                                        std::string_view gameVersion);
    // The unpacked body alone, for the fuzz target: what a file's checksums let through.
    static bool readBody(std::span<const std::uint8_t> body, ReplayFile& into);
};

struct ReplayReadResult {
    std::optional<ReplayFile> file;
    std::string error;         // one line, when there is no file
    bool otherVersion = false; // made by another version of the game or of the format
};

// One frame as recorded.
struct ReplayFrame {
    float frameTime = ReplayFile::kFixedStep;
    std::vector<sky::InputEvent> events; // reserved once, so reading a frame allocates nothing
    std::vector<sky::AppEvent> appEvents;

    ReplayFrame();
};

// Appends frames to a ReplayFile. A window's frame times are rounded to 1/4096 s by
// roundFrameTime before the world steps with them, so what is recorded is exactly what ran.
class ReplayFrameWriter {
public:
    explicit ReplayFrameWriter(ReplayFile& file) : m_file(file) {}
    void write(float frameTime, std::span<const sky::InputEvent> events,
               std::span<const sky::AppEvent> appEvents);

private:
    ReplayFile& m_file;
    sky::InputEventCodec m_codec;
    std::int64_t m_lastSteps = 0;
};

// Reads a ReplayFile's frames in order.
class ReplayFrameReader {
public:
    explicit ReplayFrameReader(const ReplayFile& file);
    // False at the end, or when the bytes are damaged (see failed()).
    bool next(ReplayFrame& frame);
    bool failed() const { return m_failed; }
    int framesRead() const { return m_read; }
    bool atEnd() const; // every stream read to its end

private:
    bool read(ReplayFrame& frame, sky::ByteReader& in,
              const sky::InputEventCodec::Readers& streams);

    const ReplayFile& m_file;
    std::array<std::size_t, ReplayFile::kStreams> m_offsets{};
    sky::InputEventCodec m_codec;
    std::int64_t m_lastSteps = 0;
    int m_read = 0;
    bool m_failed = false;
};

// A window's real frame time in whole 1/4096 s, the rounding carried into the next frame so
// that game time keeps up with the clock.
float RoundFrameTime(double realSeconds, double& carry);

} // namespace skylorn
