/*
 * Stands in for an online account by refusing each request that takes a callback. Such a request
 * is noted at once, while its answer is queued by later and delivered by poll, so a caller sees
 * the same delay between asking and hearing back as with a real client. Calls without a callback
 * only leave a note. Without regular calls to poll, no answer arrives.
 */
#include "platform/offline_game_services.h"

#include <cstdio>
#include <utility>

namespace sky {

// With both options set the note reads "initialise savedGames debugLog"; with neither, just
// "initialise".
void OfflineGameServices::initialise(const GameServicesConfig& config) {
    m_requests.push_back(std::string("initialise") + (config.savedGames ? " savedGames" : "") +
                         (config.debugLog ? " debugLog" : ""));
}

void OfflineGameServices::signIn(SignedIn done) {
    later("signIn", [done = std::move(done)] {
        // A caller may pass no callback, and calling an empty std::function would throw. The
        // queued answer still counts as pending until the next poll.
        if (done) {
            done(false);
        }
    });
}

void OfflineGameServices::signOut() {
    m_requests.emplace_back("signOut");
}

void OfflineGameServices::reportScore(std::int64_t score, std::string_view leaderboard, Done done) {
    later("reportScore " + std::to_string(score) + " " + std::string(leaderboard),
          [done = std::move(done)] {
              if (done) {
                  done(ServiceStatus::NotSignedIn);
              }
          });
}

void OfflineGameServices::reportAchievement(std::string_view achievement, double progress,
                                            Done done) {
    // %g keeps the note short: 100.0 is written as "100", where std::to_string would give
    // "100.000000".
    char amount[32];
    std::snprintf(amount, sizeof amount, "%g", progress);
    later("reportAchievement " + std::string(achievement) + " " + amount, [done = std::move(done)] {
        if (done) {
            done(ServiceStatus::NotSignedIn);
        }
    });
}

void OfflineGameServices::showLeaderboards() {
    m_requests.emplace_back("showLeaderboards");
}

void OfflineGameServices::showAchievements() {
    m_requests.emplace_back("showAchievements");
}

void OfflineGameServices::setLanguage(std::string_view language) {
    m_requests.push_back("setLanguage " + std::string(language));
}

void OfflineGameServices::openSavedGame(std::string_view name, Opened done) {
    later("openSavedGame " + std::string(name), [done = std::move(done)] {
        if (done) {
            done(ServiceStatus::NotSignedIn, 0);
        }
    });
}

void OfflineGameServices::readSavedGame(int savedGame, Read done) {
    later("readSavedGame " + std::to_string(savedGame), [done = std::move(done)] {
        if (done) {
            done(ServiceStatus::NotSignedIn, {});
        }
    });
}

void OfflineGameServices::commitSavedGame(int savedGame, std::string_view description,
                                          std::vector<std::uint8_t> bytes, Done done) {
    // Only the size of the data is noted; the bytes themselves are dropped when the call returns.
    later("commitSavedGame " + std::to_string(savedGame) + " " + std::string(description) + " (" +
              std::to_string(bytes.size()) + " bytes)",
          [done = std::move(done)] {
              if (done) {
                  done(ServiceStatus::NotSignedIn);
              }
          });
}

void OfflineGameServices::poll() {
    // Answers queued by these callbacks wait for the next poll, as a real client's would.
    m_running.swap(m_pending);
    // A callback that makes a new request appends to m_pending, not to the vector walked here, so
    // the loop's iterators stay valid.
    for (const std::function<void()>& answer : m_running) {
        answer();
    }
    // Destroys the delivered callbacks with all they captured, and leaves an empty vector for the
    // next swap to hand to m_pending. Without it, old answers would run again.
    m_running.clear();
}

void OfflineGameServices::later(std::string request, std::function<void()> answer) {
    m_requests.push_back(std::move(request));
    m_pending.push_back(std::move(answer));
}

} // namespace sky
