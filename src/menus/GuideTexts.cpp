/*
 * Reads the guide's strings for one language and builds its numbered lines, GoalLine picking a
 * template by what the goal measures and passing it through Filled.
 */
#include "menus/GuideTexts.h"

#include "menus/TextDocument.h"

namespace skylorn {

std::filesystem::path GuideTexts::File(const std::filesystem::path& assetDir) {
    return assetDir / "texts" / "guide.xml";
}

std::vector<std::string> GuideTexts::Load(const std::filesystem::path& assetDir, int language) {
    return TextDocument::Strings(File(assetDir), language, kStringCount);
}

std::string GuideTexts::Filled(std::string_view text, int first, int second) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test on i + 2 keeps both look-aheads inside the text, so a brace near the end, or a
        // {2}, is copied as it stands. With first 150, "Collect {0}" gives "Collect 150".
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' &&
            (text[i + 1] == '0' || text[i + 1] == '1')) {
            filled += std::to_string(text[i + 1] == '0' ? first : second);
            i += 2;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::string GuideTexts::GoalLine(const std::vector<std::string>& strings,
                                 const UnlockProgress::Goal& goal) {
    switch (goal.measure) {
    case UnlockProgress::Measure::Tomorrow:
        return strings[kComeBackTomorrow];
    case UnlockProgress::Measure::Cores:
        return Filled(strings[kCollectCores], goal.need) + "  " + std::to_string(goal.have) + "/" +
               std::to_string(goal.need);
    case UnlockProgress::Measure::Robots:
        return Filled(strings[kDestroyRobots], goal.need) + "  " + std::to_string(goal.have) + "/" +
               std::to_string(goal.need);
    }
    // A measure outside the three cases gives an empty line.
    return {};
}

} // namespace skylorn
