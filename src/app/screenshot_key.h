#pragma once

#include "menus/TextDocument.h"
#include "platform/screenshot_folder.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sky {
class World;
}

namespace skylorn {

// F12 writes the frame just drawn as a PNG into the player's pictures folder (or the data
// folder when that cannot be made) and says on screen for a moment that it did, or that it
// could not; the stderr line says where, or why not.
class ScreenshotKey {
public:
    static constexpr double kNoticeSeconds = 2.0; // real time, so a paused round shows it too
    static constexpr std::size_t kSaved = 0;      // strings of the notices' document
    static constexpr std::size_t kFailed = 1;
    static constexpr const char* kNoticeName = "screenshot_notice";

    // `notices`: the text document with the two strings; every language is read now, so a
    // broken document stops the game at its start rather than at the first F12.
    ScreenshotKey(sky::Environment environment, std::filesystem::path fallbackFolder,
                  const std::filesystem::path& notices);

    // Once a frame, after the world's step has drawn it and before it is shown.
    void afterStep(sky::World& world);

private:
    bool save(sky::World& world);
    void showNotice(sky::World& world, const std::string& text);
    void hideNotice(sky::World& world);

    sky::Environment m_environment;
    std::filesystem::path m_fallbackFolder;
    std::array<std::vector<std::string>, TextDocument::languages.size()> m_notices; // by language
    double m_noticeUntil = -1.0; // real time; < 0 when none is up
};

} // namespace skylorn
