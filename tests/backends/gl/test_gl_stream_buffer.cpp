#include "gl/gl_stream_buffer.h"

#include "support/hidden_gl_window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using sky::GlStreamBuffer;

constexpr std::size_t kPart = 1024;

// Needs a GL context: the desktop_display test runs this under a virtual X server.
class GlStreamBufferTest : public testing::Test {
protected:
    void SetUp() override {
        if (!skytest::WindowTestsRun()) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        window = skytest::OpenHiddenGlWindow(64, 64);
        ASSERT_NE(window, nullptr);
        stream = std::make_unique<GlStreamBuffer>(kPart);
    }

    GLint storeSize() const {
        GLint size = 0;
        glBindBuffer(GL_ARRAY_BUFFER, stream->name());
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        return size;
    }
    std::vector<std::uint8_t> readBack(std::size_t at, std::size_t bytes) const {
        std::vector<std::uint8_t> data(bytes);
        glBindBuffer(GL_ARRAY_BUFFER, stream->name());
        glGetBufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), data.data());
        return data;
    }

    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<GlStreamBuffer> stream;
};

// The store is made once: frame after frame the data goes into it in place, each frame in
// a part of its own so that the GPU may still read the frames before, at the alignment
// asked for.
TEST_F(GlStreamBufferTest, FramesWriteInPlaceIntoPartsTakenInTurn) {
    const GLint size = storeSize();
    EXPECT_EQ(size, GLint(kPart * GlStreamBuffer::kFrames));
    std::vector<std::size_t> partsUsed;
    for (int frame = 0; frame < 7; ++frame) {
        stream->beginFrame();
        const std::vector<std::uint8_t> first(100, std::uint8_t(frame));
        const std::vector<std::uint8_t> second(72, std::uint8_t(frame + 100));
        const std::size_t a = stream->write(first.data(), first.size(), 16);
        const std::size_t b = stream->write(second.data(), second.size(), 36);
        stream->endFrame();
        EXPECT_EQ(a % 16, 0u);
        EXPECT_EQ(b % 36, 0u);
        EXPECT_GE(b, a + first.size()) << "after what the frame wrote";
        EXPECT_EQ(a / kPart, b / kPart) << "one part a frame";
        partsUsed.push_back(a / kPart);
        EXPECT_EQ(readBack(a, first.size()), first);
        EXPECT_EQ(readBack(b, second.size()), second);
        EXPECT_EQ(storeSize(), size) << "frame " << frame << " kept the store";
    }
    EXPECT_EQ(partsUsed, (std::vector<std::size_t>{1, 2, 0, 1, 2, 0, 1}));
}

// A frame past its part's room grows the store once, keeping what it writes whole; the
// frames after it use the larger store as it is.
TEST_F(GlStreamBufferTest, AFrameThatOutgrowsItsPartGrowsTheStoreOnce) {
    stream->beginFrame();
    const std::vector<std::uint8_t> large(kPart + 200, 7);
    const std::size_t at = stream->write(large.data(), large.size(), 16);
    stream->endFrame();
    EXPECT_EQ(readBack(at, large.size()), large);
    const GLint grown = storeSize();
    EXPECT_GT(grown, GLint(kPart * GlStreamBuffer::kFrames));
    for (int frame = 0; frame < 4; ++frame) {
        stream->beginFrame();
        stream->write(large.data(), large.size(), 16);
        stream->endFrame();
        EXPECT_EQ(storeSize(), grown);
    }
}

} // namespace
