#pragma once

#include "platform/game_services.h"

#include <string>
#include <vector>

namespace sky {

// The client of a build without an online service: nobody is ever signed in and every
// request fails through its callback. It notes what it was asked, so tests can see the
// reports the game tried to make.
class OfflineGameServices : public GameServices {
public:
    void initialise(const GameServicesConfig& config) override;
    bool isSignedIn() const override { return false; }
    void signIn(SignedIn done) override;
    void signOut() override;

    void reportScore(std::int64_t score, std::string_view leaderboard, Done done) override;
    void reportAchievement(std::string_view achievement, double progress, Done done) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void setLanguage(std::string_view language) override;
    const ServiceScreen& screen() const override { return m_screen; } // never one
    void answerScreen(bool) override {}

    void openSavedGame(std::string_view name, Opened done) override;
    void readSavedGame(int savedGame, Read done) override;
    void commitSavedGame(int savedGame, std::string_view description,
                         std::vector<std::uint8_t> bytes, Done done) override;

    void poll() override;

    const std::vector<std::string>& requests() const { return m_requests; }
    std::size_t pendingCallbacks() const { return m_pending.size(); }

private:
    void later(std::string request, std::function<void()> answer);

    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running; // kept to reuse its storage
    std::vector<std::string> m_requests;
    ServiceScreen m_screen;
};

} // namespace sky
