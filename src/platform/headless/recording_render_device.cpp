/*
 * Stands in for drawing by remembering: a rendered frame leaves its texts behind, and a screenshot
 * copies those texts into a record beside the file it wrote. They are the texts of the latest
 * render call, so a screenshot taken before the first one records none.
 */
#include "platform/headless/recording_render_device.h"

#include "core/log.h"
#include "platform/platform.h"
#include "platform/render/draw_list.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <fstream>

namespace sky {

namespace {

// A complete PNG of one pixel, so that whatever opens the file finds a picture.
constexpr std::array<std::uint8_t, 69> kOnePixelPng{
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
    0xda, 0x63, 0xf0, 0x59, 0xf1, 0x00, 0x00, 0x03, 0x18, 0x01, 0xd5, 0x4e, 0x6e, 0x4e,
    0x6f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

} // namespace

RecordingRenderDevice::RecordingRenderDevice(int width, int height)
    : m_width(width), m_height(height) {}

void RecordingRenderDevice::render(const DrawList& list) {
    ++m_frames;
    m_lastTexts.clear();
    for (const TextRun& run : list.texts) {
        m_lastTexts.emplace_back(list.textOf(run));
    }
}

bool RecordingRenderDevice::saveScreenshot(const std::filesystem::path& file) {
    // An empty reason counts as no failure; with one set, neither the file nor the record is made.
    if (!m_failure.empty()) {
        logError("cannot write the screenshot " + file.string() + ": " + m_failure);
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(kOnePixelPng.data()), kOnePixelPng.size());
    // Closing flushes the buffered bytes, so a write that fails only at that point still shows in
    // the stream state tested next.
    out.close();
    if (!out) {
        logError("cannot write the screenshot " + file.string());
        return false;
    }
    m_screenshots.push_back({file, m_lastTexts});
    return true;
}

// The cast gives null for another type of renderer, so call this only on a platform that holds a
// RecordingRenderDevice.
RecordingRenderDevice& recordingRenderDevice(Platform& platform) {
    auto* device = dynamic_cast<RecordingRenderDevice*>(platform.renderer.get());
    assert(device && "the test put no recording render device into the platform");
    return *device;
}

} // namespace sky
