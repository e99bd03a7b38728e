// A replay file reads back as written; a damaged or foreign one is refused with a reason,
// never read as something else and never a crash.
#include "state/ReplayFile.h"

#include "platform/input_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using skylorn::ReplayFile;
using skylorn::ReplayFrame;
using skylorn::ReplayFrameReader;
using skylorn::ReplayFrameWriter;
using Kind = sky::InputEvent::Kind;

constexpr const char* kVersion = "9.8.7";

// Values are quantized here by the input source's own rule, so that SameEvent can ask for exact
// equality after the trip through the file.
sky::InputEvent Event(Kind kind, int code, sky::Vec3 value = {}, int device = 0) {
    sky::InputEvent e;
    e.kind = kind;
    e.code = code;
    e.device = device;
    e.value = sky::InputSource::quantized(kind, value);
    return e;
}

// Frames of every kind of input, for a window's frame times.
ReplayFile Sample() {
    ReplayFile file;
    file.header.gameVersion = kVersion;
    file.header.recordedAt = 1798761600;
    file.header.round = 3;
    // The seed reaches into the upper half of its 64 bits, so losing that half on the way would
    // show.
    file.header.runSeed = 0xfeedbeefcafe1234ull;
    file.header.stage = 2;
    file.header.mode = 1;
    file.header.character = 5;
    file.header.score = 17;
    file.header.fixedStep = false;
    file.start.settings = {0, 2, 7, 3, 4, 0, 5};
    file.start.options = {3, 5, 2};
    file.start.statistics = {400, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    file.start.bestScores = {1, 2, 3, 4, 5, 6};
    file.start.tiltCenter = {0.25f, -0.5f};
    file.start.day = {2027, 1, 3};
    file.start.restart = true;
    file.start.randomSeed = 42;
    file.start.randomDraws = 1234;
    file.start.inputState = {1, 2, 3, 4, 5};
    file.start.playerPosition = {30.0f, 0.76f, 20.0f};
    file.start.cameraPosition = {30.0f, 12.0f, 5.0f};
    file.start.joystickShown = true;
    file.start.restartFrameTime = 0.0165f;
    ReplayFrameWriter writer(file);
    std::vector<sky::InputEvent> events;
    // Holds the rounding left over from one frame time for the next, so it has to outlive the
    // loop's turns.
    double carry = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        events.clear();
        if (frame % 7 == 0) {
            events.push_back(Event(Kind::KeyPressed, int(sky::Key::Left)));
        }
        events.push_back(Event(Kind::TouchMoved, 0, {300.0f + float(frame) * 1.37f, 200.25f, 0}));
        events.push_back(Event(Kind::GamepadLeftStick, 0, {0.5f, -0.25f, 0}, 3));
        events.push_back(Event(Kind::Acceleration, 0, {0.1f, 0.2f, -0.97f}));
        if (frame == 5) {
            sky::InputEvent pad = Event(Kind::GamepadConnected, 0, {}, 3);
            std::copy_n("Pad", 3, pad.name.begin());
            events.push_back(pad);
        }
        // Both focus changes fall in one frame. Frames() gathers events and times only, so these
        // have to be read past correctly but are not compared.
        const std::vector<sky::AppEvent> focus =
            frame == 9 ? std::vector{sky::AppEvent::FocusLost, sky::AppEvent::FocusGained}
                       : std::vector<sky::AppEvent>{};
        writer.write(skylorn::RoundFrameTime(0.0167 + 0.001 * (frame % 3), carry), events, focus);
    }
    // The writer has counted the frames by now, 600 of them; copied before the loop, the number
    // would be wrong.
    file.header.frames = file.frameCount;
    file.header.fatalFrame = 550;
    file.header.fatalRobot = 12;
    return file;
}

std::vector<std::vector<sky::InputEvent>> Frames(const ReplayFile& file,
                                                 std::vector<float>* times = nullptr) {
    std::vector<std::vector<sky::InputEvent>> frames;
    ReplayFrameReader reader(file);
    ReplayFrame frame;
    while (reader.next(frame)) {
        frames.push_back(frame.events);
        if (times) {
            times->push_back(frame.frameTime);
        }
    }
    // next returns false at the end and on bad data alike; failed tells the two apart.
    EXPECT_FALSE(reader.failed());
    return frames;
}

bool SameEvent(const sky::InputEvent& a, const sky::InputEvent& b) {
    return a.kind == b.kind && a.code == b.code && a.device == b.device && a.value == b.value &&
           a.nameView() == b.nameView();
}

TEST(ReplayFile, ReadsBackAsWritten) {
    const ReplayFile file = Sample();
    const std::vector<std::uint8_t> bytes = file.write();
    const skylorn::ReplayReadResult read = ReplayFile::read(bytes, kVersion);
    ASSERT_TRUE(read.file) << read.error;
    const ReplayFile& back = *read.file;
    EXPECT_EQ(back.header.round, 3);
    EXPECT_EQ(back.header.runSeed, file.header.runSeed);
    EXPECT_EQ(back.header.fatalRobot, 12);
    EXPECT_EQ(back.start.statistics, file.start.statistics);
    EXPECT_EQ(back.start.day, file.start.day);
    EXPECT_EQ(back.start.inputState, file.start.inputState);
    EXPECT_EQ(back.start.randomDraws, 1234u);
    EXPECT_EQ(back.start.restartFrameTime, file.start.restartFrameTime);
    std::vector<float> times;
    std::vector<float> backTimes;
    // Both sides are decoded from their packed frames, so the test compares two readings, not the
    // events handed to the writer.
    const auto written = Frames(file, &times);
    const auto readBack = Frames(back, &backTimes);
    ASSERT_EQ(readBack.size(), 600u);
    EXPECT_EQ(backTimes, times);
    for (std::size_t f = 0; f < written.size(); ++f) {
        ASSERT_EQ(readBack[f].size(), written[f].size());
        for (std::size_t e = 0; e < written[f].size(); ++e) {
            EXPECT_TRUE(SameEvent(readBack[f][e], written[f][e])) << "frame " << f;
        }
    }
    // That is 7200 bytes for the whole file, header included. The three floats of each value alone
    // would take 36 bytes in a frame of three events.
    EXPECT_LT(bytes.size(), 600u * 12u) << "a frame of four events in a few bytes";
}

TEST(ReplayFile, FrameTimesAreWholeStepsThatKeepUpWithTheClock) {
    double carry = 0.0;
    double played = 0.0;
    for (int frame = 0; frame < 1000; ++frame) {
        const float t = skylorn::RoundFrameTime(0.0166 + 0.0003 * (frame % 5), carry);
        EXPECT_EQ(double(t) * ReplayFile::kTimeSteps,
                  std::round(double(t) * ReplayFile::kTimeSteps));
        played += double(t);
    }
    // Each of the five frame lengths comes up 200 times, so the real time is 16.6 + 0.6 = 17.2 s.
    // The bound is half a step however many frames there are, which works because carry hands each
    // rounding error to the next frame; without it the errors could add up.
    const double real = 1000 * 0.0166 + 200 * 0.0003 * (0 + 1 + 2 + 3 + 4);
    EXPECT_NEAR(played, real, 0.5 / ReplayFile::kTimeSteps);
}

// Ten minutes at 60 frames a second of a finger never still on a joystick, at a window's
// uneven frame times: the steering that costs the file most. The finger is reported as a
// touch screen reports it, in its own units (4096 across) scaled to the window, a unit or
// two of tremble on a steady sweep.
TEST(ReplayFile, TenMinutesOfTouchSteeringStayWellUnder100KB) {
    ReplayFile file;
    file.header.gameVersion = kVersion;
    file.header.fixedStep = false;
    ReplayFrameWriter writer(file);
    std::vector<sky::InputEvent> events;
    double carry = 0.0;
    std::uint32_t noise = 12345;
    const auto tremble = [&noise] {
        // A fixed seed and wrapping unsigned arithmetic give the same tremble on every run. The
        // shift keeps the top two bits, 0 to 3, as the low bits of such a generator repeat after a
        // short while.
        noise = noise * 1664525u + 1013904223u;
        return float(int(noise >> 30) - 1); // -1, 0, 1 or 2 units
    };
    for (int frame = 0; frame < 60 * 600; ++frame) {
        const float t = float(frame) / 60.0f;
        // The sweep stays between 1147 and 2950 units, inside the screen's 0 to 4095. The middle,
        // 2048, lands at 2048 / 4095 * 1280, about 640 pixels.
        const float ux = std::round(2048.0f + 900.0f * std::sin(t * 0.7f) + tremble());
        const float uy = std::round(2048.0f + 700.0f * std::cos(t * 0.45f) + tremble());
        events.assign(
            {Event(Kind::TouchMoved, 0, {ux / 4095.0f * 1280.0f, uy / 4095.0f * 720.0f, 0})});
        // A stroke lasts 300 frames, or 5 seconds: frame 0 begins it, frame 299 ends it and frame
        // 300 begins the next. The begin goes ahead of the move and takes its position.
        if (frame % 300 == 299) {
            events.push_back(Event(Kind::TouchEnded, 0));
        } else if (frame % 300 == 0) {
            events.insert(events.begin(), Event(Kind::TouchBegan, 0, events[0].value));
        }
        // A tremble of -1 to 2, times 2 ms, spreads the frame times from about 14.7 to 20.7 ms.
        writer.write(skylorn::RoundFrameTime(1.0 / 60.0 + 0.002 * double(tremble()), carry), events,
                     {});
    }
    const std::size_t size = file.write().size();
    RecordProperty("bytes", int(size));
    // 81920 bytes over 36000 frames leaves about 2.3 bytes a frame for its time and its events
    // together.
    EXPECT_LT(size, 80u * 1024u);
}

TEST(ReplayFile, AnotherVersionSaysSoAndIsRefused) {
    const std::vector<std::uint8_t> bytes = Sample().write();
    const skylorn::ReplayReadResult read = ReplayFile::read(bytes, "9.9.0");
    EXPECT_FALSE(read.file);
    EXPECT_TRUE(read.otherVersion);
    EXPECT_NE(read.error.find("9.8.7"), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("9.9.0"), std::string::npos) << read.error;

    std::vector<std::uint8_t> nextFormat = bytes;
    // Byte 8 carries the format version. The game version matches this time, so the format alone
    // has to cause the refusal, and it must be reported as another version, not just as damage.
    nextFormat[8] = std::uint8_t(ReplayFile::kFormatVersion + 1);
    const skylorn::ReplayReadResult later = ReplayFile::read(nextFormat, kVersion);
    EXPECT_FALSE(later.file);
    EXPECT_TRUE(later.otherVersion);
}

// 200 ways: cut short, bits flipped, bytes overwritten, bytes added, all over the file.
TEST(ReplayFile, ADamagedFileIsRefusedEveryWay) {
    const std::vector<std::uint8_t> good = Sample().write();
    const std::size_t n = good.size();
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> damaged;
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 0, an empty file, to 49/50 of the whole; the full length is left out
        // because it would read back fine.
        const std::size_t length = n * std::size_t(i) / 50;
        damaged.emplace_back("cut at " + std::to_string(length),
                             std::vector(good.begin(), good.begin() + std::ptrdiff_t(length)));
    }
    for (int i = 0; i < 80; ++i) {
        std::vector<std::uint8_t> b = good;
        // i = 0 hits the first byte and i = 79 the last. Flipping a bit changes the byte whatever
        // it held.
        const std::size_t at = (n - 1) * std::size_t(i) / 79;
        b[at] ^= std::uint8_t(1u << (i % 8));
        damaged.emplace_back("bit " + std::to_string(i % 8) + " of byte " + std::to_string(at), b);
    }
    for (int i = 0; i < 40; ++i) {
        std::vector<std::uint8_t> b = good;
        // n - 4 lets the last run of four finish exactly at the end of the file. The bytes must
        // not already hold the fill value, or the copy would still be a good file and the test
        // would fail.
        const std::size_t at = (n - 4) * std::size_t(i) / 39;
        std::fill_n(b.begin() + std::ptrdiff_t(at), 4, std::uint8_t(i % 2 == 0 ? 0x00 : 0xff));
        damaged.emplace_back("four bytes at " + std::to_string(at), b);
    }
    for (int i = 0; i < 30; ++i) {
        std::vector<std::uint8_t> b = good;
        // i = 29 gives n, which puts the byte after the last one, so trailing data has to be
        // refused too.
        const std::size_t at = n * std::size_t(i) / 29;
        b.insert(b.begin() + std::ptrdiff_t(std::min(at, n)), std::uint8_t(0x5a + i));
        damaged.emplace_back("a byte added at " + std::to_string(at), b);
    }
    ASSERT_EQ(damaged.size(), 200u);
    for (const auto& [how, bytes] : damaged) {
        const skylorn::ReplayReadResult read = ReplayFile::read(bytes, kVersion);
        EXPECT_FALSE(read.file) << how;
        EXPECT_FALSE(read.error.empty()) << how;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << how;
    }
}

TEST(ReplayFile, ABodyThatIsNoRoundIsRefused) {
    ReplayFile into;
    // Called directly, without read in front of it, readBody has to turn down both no bytes at all
    // and 300 bytes of filler through its return value.
    EXPECT_FALSE(ReplayFile::readBody({}, into));
    const std::vector<std::uint8_t> junk(300, 0xee);
    EXPECT_FALSE(ReplayFile::readBody(junk, into));
}

} // namespace
