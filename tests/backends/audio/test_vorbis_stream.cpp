/*
 * Checks the streaming Ogg Vorbis decoder and the loader of whole clips against sound files from
 * the asset folder. A stream keeps one read position: each read goes on from where the last read
 * or seek left it, so the order of calls in a test matters. Files that cannot be used are put to
 * both the stream and the loader, and a plain stream read serves as the reference for a decoded
 * clip.
 */
#include "audio/vorbis_stream.h"

#include "audio/pcm_clip.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

std::filesystem::path audioFile(const char* name) {
    return sky::resolveAssetDir({}) / "audio" / name;
}

// The buffer is sized for the whole request, then cut to the frames read() reports, so the size of
// the result shows a short read: 100 frames asked with 10 left in a mono file give 10 floats.
std::vector<float> readFrames(sky::VorbisStream& stream, int frames) {
    std::vector<float> out(std::size_t(frames * stream.channels()));
    out.resize(std::size_t(stream.read(out.data(), frames) * stream.channels()));
    return out;
}

TEST(VorbisStream, TellsTheFormatAndLengthOfAFile) {
    std::string problem;
    const auto stream = sky::VorbisStream::open(audioFile("music_title.ogg"), problem);
    ASSERT_NE(stream, nullptr) << problem;
    EXPECT_EQ(stream->rate(), 32000);
    EXPECT_EQ(stream->channels(), 1);
    EXPECT_EQ(stream->frames(), 38400 * 32) << "38.4 s";
}

TEST(VorbisStream, ASeekLandsOnTheFrameAReadFromTheStartReaches) {
    std::string problem;
    const auto stream = sky::VorbisStream::open(audioFile("music_title.ogg"), problem);
    ASSERT_NE(stream, nullptr) << problem;
    const std::vector<float> whole = readFrames(*stream, 100000);
    ASSERT_EQ(whole.size(), 100000u);
    // The first seek goes back from frame 100000, and the last part, 99000 to 99999, ends just
    // where the reference does.
    for (const int frame : {0, 1, 4095, 64000, 99000}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(stream->seek(frame));
        const std::vector<float> part = readFrames(*stream, 1000);
        for (std::size_t i = 0; i < part.size() && frame + i < whole.size(); ++i) {
            ASSERT_NEAR(part[i], whole[frame + i], 1e-6f) << i;
        }
    }
    EXPECT_FALSE(stream->seek(stream->frames())) << "past the last frame";
    ASSERT_TRUE(stream->seek(stream->frames() - 10));
    EXPECT_EQ(readFrames(*stream, 100).size(), 10u) << "fewer at the end";
}

TEST(VorbisStream, SaysWhyAFileCannotBeUsed) {
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path text = dir / "skylorn_not_a_sound.ogg";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // open() reads it.
    std::ofstream(text) << "not a sound at all";
    const struct {
        std::filesystem::path file;
        const char* problem;
    } cases[] = {
        {dir / "skylorn_no_such.ogg", "does not exist"},
        {dir, "is not a file"},
        {text, "is not an Ogg Vorbis sound"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(sky::VorbisStream::open(c.file, problem), nullptr) << c.file;
        EXPECT_EQ(problem, c.problem) << c.file;
        EXPECT_FALSE(sky::loadPcmClip(c.file, 44100, problem)) << c.file;
    }
}

TEST(PcmClip, AClipIsDecodedWholeAtTheRateAsked) {
    std::string problem;
    const auto native = sky::loadPcmClip(audioFile("rocket01.ogg"), 32000, problem);
    const auto device = sky::loadPcmClip(audioFile("rocket01.ogg"), 44100, problem);
    ASSERT_TRUE(native && device) << problem;
    EXPECT_EQ(native->channels, 1);
    EXPECT_EQ(native->frames(), 64000) << "2 s";
    // 64000 frames at 32000 Hz become 64000 * 44100 / 32000 = 88200, give or take one for
    // rounding.
    EXPECT_NEAR(double(device->frames()), 88200.0, 1.0);
    const auto stream = sky::VorbisStream::open(audioFile("rocket01.ogg"), problem);
    const std::vector<float> decoded = readFrames(*stream, 64000);
    EXPECT_EQ(native->samples, decoded) << "at its own rate a clip is the decoded file";
}

} // namespace
