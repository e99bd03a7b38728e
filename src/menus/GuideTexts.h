#pragma once

#include "state/UnlockProgress.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace skylorn {

// The guide's text document (texts/guide.xml), shared by both scenes: the first-play hints
// and the how-to-play page, what a lock waits for, and the game over's details.
class GuideTexts {
public:
    GuideTexts() = delete;

    // Strings of the document.
    static constexpr std::size_t kRunHint = 0; // then the cores' and the shield's hints
    static constexpr std::size_t kHideHint = 3;
    static constexpr std::size_t kHowToPlay = 4;
    static constexpr std::size_t kBack = 5;
    static constexpr std::size_t kCollectCores = 6;
    static constexpr std::size_t kDestroyRobots = 7;
    static constexpr std::size_t kComeBackTomorrow = 8;
    static constexpr std::size_t kStageBest = 9;
    static constexpr std::size_t kNewBest = 10;
    static constexpr std::size_t kRobotsDestroyed = 11;
    static constexpr std::size_t kUnlockKinds = 12; // one name per unlock kind
    static constexpr std::size_t kNoWeapon = 16;
    static constexpr std::size_t kAllUnlocked = 17;
    static constexpr std::size_t kNextUnlock = 18;
    static constexpr std::size_t kStringCount = 19;

    static std::filesystem::path File(const std::filesystem::path& assetDir);
    // The strings in a language (TextDocument's index); a short document is a content error.
    static std::vector<std::string> Load(const std::filesystem::path& assetDir, int language);

    // `text` with {0} and {1} replaced by the numbers.
    static std::string Filled(std::string_view text, int first, int second = 0);
    // What a goal asks for, with the progress towards it: "Collect 150 cores  23/150".
    static std::string GoalLine(const std::vector<std::string>& strings,
                                const UnlockProgress::Goal& goal);
};

} // namespace skylorn
