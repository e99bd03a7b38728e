#pragma once

#include "platform/service_screen.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The leaderboards and achievements of the game's services account, from content: the
// game's name for each, the service's identifier, and its texts in the five languages.
class ServiceCatalog {
public:
    static constexpr std::array<std::string_view, 5> kLanguages{"ENG", "POR-BRA", "ESP", "FRA",
                                                                "ITA"};
    // The words of the client's own screens; "{name}" and "{date}" are filled in.
    static constexpr std::array<std::string_view, 13> kScreenTexts{
        "services", "signInAs", "signIn",   "cancel", "close",    "leaderboards", "achievements",
        "best",     "today",    "noScores", "locked", "unlocked", "unreachable"};

    struct Entry {
        std::string name; // the game's ("leaderboard_normal_mode__1")
        std::string id;   // the service's
        std::map<std::string, std::string, std::less<>> titles;       // by language
        std::map<std::string, std::string, std::less<>> descriptions; // achievements only
    };

    // Every problem in the file is a content error naming it.
    static ServiceCatalog load(const std::filesystem::path& file);

    const std::vector<Entry>& leaderboards() const { return m_leaderboards; }
    const std::vector<Entry>& achievements() const { return m_achievements; }
    // By the service's identifier; null when the account has none of that identifier.
    const Entry* leaderboard(std::string_view id) const;
    const Entry* achievement(std::string_view id) const;
    // The identifier configured for one of the game's names; a content error when absent.
    const std::string& leaderboardId(std::string_view name) const;
    const std::string& achievementId(std::string_view name) const;

    const std::string& screenText(std::string_view key, std::string_view language) const;

    // The words each kind of the client's screens shows, each by its key through `text`.
    static ServiceScreen::Labels
    ScreenLabels(ServiceScreen::Kind kind,
                 const std::function<std::string(std::string_view)>& text);

    // The text in the language; English for a language the game does not know.
    static const std::string& text(const std::map<std::string, std::string, std::less<>>& texts,
                                   std::string_view language);

private:
    std::filesystem::path m_file;
    std::vector<Entry> m_leaderboards;
    std::vector<Entry> m_achievements;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>
        m_screenTexts;
};

// assets/services/game_services.json under the content folder.
std::filesystem::path serviceCatalogFile(const std::filesystem::path& assetDir);

} // namespace sky
