#pragma once

#include <array>
#include <cstddef>
#include <optional>

typedef struct __GLsync* GLsync;

namespace sky {

// Per-frame vertex data written in place. The store is made once, with room for a few
// frames at the arena's peak, and each frame fills its own part of it from the front through
// unsynchronised mapping; a fence at the frame's end tells when that part may be written
// again. So a frame neither respecifies a buffer (which a driver answers with a fresh
// allocation) nor waits for the frame before it to be drawn.
class GlStreamBuffer {
public:
    static constexpr std::size_t kFrames = 3; // parts of the store, used in turn

    explicit GlStreamBuffer(std::size_t bytesPerFrame);
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    unsigned name() const { return m_buffer; } // an array buffer
    std::size_t bytesPerFrame() const { return m_bytesPerFrame; }

    // Moves to the next part, waiting (rarely) until the GPU is done with what it held.
    void beginFrame();
    void endFrame();
    // Copies `bytes` in after what this frame wrote, at a multiple of `alignment` from the
    // store's start, which it returns. A frame that outgrows its part makes the store
    // larger, once; what was drawn from the old store is not affected.
    std::size_t write(const void* data, std::size_t bytes, std::size_t alignment);

private:
    void makeStore(std::size_t bytesPerFrame);
    void forgetFences();

    unsigned m_buffer = 0;
    std::size_t m_bytesPerFrame = 0;
    std::size_t m_part = 0;
    std::size_t m_used = 0; // of the current part
    std::array<GLsync, kFrames> m_fences{};
};

} // namespace sky
