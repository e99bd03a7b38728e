/*
 * Hands out space for per-frame vertex data from one GL buffer split into equal parts. A frame
 * calls beginFrame, then write as often as needed, then endFrame; m_part and m_used track where
 * the next write goes. Each part's fence links the frame that filled it to the later frame that
 * reuses it.
 */
#include "gl/gl_stream_buffer.h"

#include "core/log.h"

#include "gl/gl_api.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace sky {

GlStreamBuffer::GlStreamBuffer(std::size_t bytesPerFrame) {
    glGenBuffers(1, &m_buffer);
    makeStore(bytesPerFrame);
}

GlStreamBuffer::~GlStreamBuffer() {
    forgetFences();
    glDeleteBuffers(1, &m_buffer);
}

// Gives the same buffer name new storage, so name() stays valid when the store grows.
void GlStreamBuffer::makeStore(std::size_t bytesPerFrame) {
    m_bytesPerFrame = bytesPerFrame;
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytesPerFrame * kFrames), nullptr, GL_STREAM_DRAW);
}

void GlStreamBuffer::forgetFences() {
    for (GLsync& fence : m_fences) {
        if (fence) {
            glDeleteSync(fence);
            fence = nullptr;
        }
    }
}

void GlStreamBuffer::beginFrame() {
    m_part = (m_part + 1) % kFrames;
    m_used = 0;
    // WebGL copies each write at once (below), so there no part waits for the GPU.
#ifndef __EMSCRIPTEN__
    if (GLsync& fence = m_fences[m_part]) {
        // A second at most: a driver that never signals must not hang the game.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(fence);
        fence = nullptr;
    }
#endif
}

void GlStreamBuffer::endFrame() {
#ifndef __EMSCRIPTEN__
    // A frame that wrote nothing leaves nothing to wait for, so its part gets no fence.
    if (m_used > 0) {
        m_fences[m_part] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
#endif
}

std::size_t GlStreamBuffer::write(const void* data, std::size_t bytes, std::size_t alignment) {
    const std::size_t partStart = m_part * m_bytesPerFrame;
    // Rounds the absolute offset up, not the offset within the part. With a part starting at 1000,
    // 10 bytes used and an alignment of 32, 1010 becomes 1024.
    std::size_t at = (partStart + m_used + alignment - 1) / alignment * alignment;
    if (at + bytes > partStart + m_bytesPerFrame) {
        // Leaves room for twice what the frame needs so far: 1000 bytes a part with 900 used and
        // 200 more at alignment 32 become 2264.
        const std::size_t larger = std::max(m_bytesPerFrame * 2, (m_used + bytes + alignment) * 2);
        logWarning("per-frame vertex data outgrew its buffer: " + std::to_string(m_bytesPerFrame) +
                   " bytes a frame become " + std::to_string(larger));
        // The old fences guard the old storage; nothing has been drawn from the new one, so
        // writing restarts at its front.
        forgetFences();
        makeStore(larger);
        m_part = 0;
        m_used = 0;
        at = 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
#ifdef __EMSCRIPTEN__
    // WebGL maps no buffers; emscripten's stand-in would allocate at every write.
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), data);
#else
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
#endif
    // Counts alignment padding as used, and is relative to the part's start.
    m_used = at + bytes - m_part * m_bytesPerFrame;
    return at;
}

} // namespace sky
