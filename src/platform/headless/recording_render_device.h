#pragma once

#include "platform/render_device.h"

#include <string>
#include <vector>

namespace sky {

struct Platform;

// A render device for tests that draws nothing: it keeps what the last frame's texts said,
// and a screenshot writes a one-pixel stand-in PNG and records the file with the texts that
// were on screen, unless the test tells it to fail.
class RecordingRenderDevice : public RenderDevice {
public:
    struct Screenshot {
        std::filesystem::path file;
        std::vector<std::string> texts; // of the frame it shows
    };

    RecordingRenderDevice(int width = 1280, int height = 720);

    void render(const DrawList& list) override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    int drawCallsLastFrame() const override { return 0; }
    int viewportWidth() const override { return m_width; }
    int viewportHeight() const override { return m_height; }
    void setOverdrawView(bool on) override { m_overdrawView = on; }
    bool overdrawView() const override { return m_overdrawView; }

    int framesDrawn() const { return m_frames; }
    const std::vector<std::string>& lastTexts() const { return m_lastTexts; }
    const std::vector<Screenshot>& screenshots() const { return m_screenshots; }
    // From now on every screenshot fails, logging `reason` as the real device would.
    void failScreenshots(std::string reason) { m_failure = std::move(reason); }

private:
    int m_width;
    int m_height;
    int m_frames = 0;
    std::vector<std::string> m_lastTexts;
    std::vector<Screenshot> m_screenshots;
    std::string m_failure;
    bool m_overdrawView = false;
};

// The render device a test put into the platform.
RecordingRenderDevice& recordingRenderDevice(Platform& platform);

} // namespace sky
