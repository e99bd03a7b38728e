#pragma once

#include "platform/game_services.h"
#include "platform/service_requests.h"

#include <map>
#include <string>
#include <vector>

namespace sky {

// A game-services client whose answers a test chooses, one kind of request at a time
// ("signIn", "reportScore", "reportAchievement", "openSavedGame", "readSavedGame",
// "commitSavedGame"): each answers as an account would, fails with a chosen status, or stays
// silent until it times out. It notes every request, and what reached the account.
class ScriptedGameServices : public GameServices {
public:
    enum class Step { Answer, Fail, Silent };

    explicit ScriptedGameServices(ServiceRequests::Clock clock, double timeoutSeconds = 10.0);

    void script(std::string_view request, Step step,
                ServiceStatus failure = ServiceStatus::NotAvailable);
    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }

    // "reportScore 42 board", "reportAchievement feat 100", ...
    const std::vector<std::string>& requests() const { return m_requests; }
    // "score board 42", "achievement feat 100": the reports the account kept, in order.
    const std::vector<std::string>& kept() const { return m_kept; }
    std::size_t pendingRequests() const { return m_queue.pending(); }

    void initialise(const GameServicesConfig& config) override;
    bool isSignedIn() const override { return m_signedIn; }
    void signIn(SignedIn done) override;
    void signOut() override;

    void reportScore(std::int64_t score, std::string_view leaderboard, Done done) override;
    void reportAchievement(std::string_view achievement, double progress, Done done) override;
    void showLeaderboards() override;
    void showAchievements() override;
    void setLanguage(std::string_view language) override;
    const ServiceScreen& screen() const override { return m_screen; }
    void answerScreen(bool) override { m_screen = {}; }

    void openSavedGame(std::string_view name, Opened done) override;
    void readSavedGame(int savedGame, Read done) override;
    void commitSavedGame(int savedGame, std::string_view description,
                         std::vector<std::uint8_t> bytes, Done done) override;

    void poll() override { m_queue.poll(); }

private:
    struct Script {
        Step step = Step::Answer;
        ServiceStatus failure = ServiceStatus::NotAvailable;
    };

    // Queues the request; `answer` gets the status the script chose (Success when it answers
    // as the account would), `timedOut` the time-out.
    void queue(std::string request, std::string_view kind,
               std::function<void(ServiceStatus)> answer, std::function<void()> timedOut);

    ServiceRequests m_queue;
    double m_timeout;
    bool m_signedIn = false;
    std::map<std::string, Script, std::less<>> m_scripts;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_kept;
    std::vector<std::string> m_savedGameNames; // a handle is its index + 1
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_savedGames;
    ServiceScreen m_screen;
};

} // namespace sky
