/*
 * Plays the part of an online game service whose answers a test chooses in advance. Each request
 * that has an answer is noted as text at once, then put in the queue with two callbacks: one that
 * answers as scripted and one for when time runs out. State such as the sign-in, kept scores and
 * saved games changes when a successful answer is given, not when the request is made. Sign-out,
 * the language and the list screens have no answer and take effect or are noted immediately.
 */
#include "platform/headless/scripted_game_services.h"

#include <cstdio>
#include <utility>

namespace sky {

namespace {

// Gives the shortest usual form, up to six significant digits: 50 becomes "50" and 12.5 becomes
// "12.5", where std::to_string would add zeros.
std::string amount(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

ScriptedGameServices::ScriptedGameServices(ServiceRequests::Clock clock, double timeoutSeconds)
    : m_queue(std::move(clock)), m_timeout(timeoutSeconds) {}

// Set per kind of request, such as "signIn", and kept until replaced; it applies to every later
// request of that kind. The failure status matters only for Step::Fail.
void ScriptedGameServices::script(std::string_view request, Step step, ServiceStatus failure) {
    m_scripts[std::string(request)] = {step, failure};
}

void ScriptedGameServices::queue(std::string request, std::string_view kind,
                                 std::function<void(ServiceStatus)> answer,
                                 std::function<void()> timedOut) {
    // Noted before any answer, so the list shows the order of asking even for requests that stay
    // silent.
    m_requests.push_back(std::move(request));
    // The script is copied into the request here, so a script() call made afterwards does not
    // change how a waiting request ends.
    Script script;
    if (const auto it = m_scripts.find(kind); it != m_scripts.end()) {
        script = it->second;
    }
    m_queue.add(
        m_timeout,
        [script, answer = std::move(answer)] {
            // Returning false tells the queue that there is no answer yet; a silent request
            // therefore ends through timedOut.
            if (script.step == Step::Silent) {
                return false;
            }
            answer(script.step == Step::Fail ? script.failure : ServiceStatus::Success);
            return true;
        },
        std::move(timedOut));
}

void ScriptedGameServices::initialise(const GameServicesConfig&) {
    m_requests.emplace_back("initialise");
}

void ScriptedGameServices::signIn(SignedIn done) {
    // An empty callback is allowed; calling an empty std::function would throw, hence the test
    // here and in the other requests.
    const auto answer = [done](bool success) {
        if (done) {
            done(success);
        }
    };
    queue(
        "signIn", "signIn",
        [this, answer](ServiceStatus status) {
            // A failed sign-in reports false but leaves a player who is already signed in as they
            // were.
            m_signedIn = m_signedIn || status == ServiceStatus::Success;
            answer(status == ServiceStatus::Success);
        },
        [answer] { answer(false); });
}

void ScriptedGameServices::signOut() {
    m_requests.emplace_back("signOut");
    // Happens at once, so scores and achievements still waiting in the queue will find the player
    // signed out.
    m_signedIn = false;
}

void ScriptedGameServices::reportScore(std::int64_t score, std::string_view leaderboard,
                                       Done done) {
    const std::string board(leaderboard);
    queue(
        "reportScore " + std::to_string(score) + " " + board, "reportScore",
        [this, score, board, done](ServiceStatus status) {
            // The sign-in is checked when the answer is due, not when the score is sent. A
            // scripted failure is passed on as it is, since only a success is turned into
            // NotSignedIn.
            if (status == ServiceStatus::Success && !m_signedIn) {
                status = ServiceStatus::NotSignedIn;
            }
            if (status == ServiceStatus::Success) {
                // Only accepted scores get here. Reporting 1200 to "weekly" is noted as
                // "reportScore 1200 weekly" but kept as "score weekly 1200".
                m_kept.push_back("score " + board + " " + std::to_string(score));
            }
            if (done) {
                done(status);
            }
        },
        [done] {
            if (done) {
                done(ServiceStatus::TimedOut);
            }
        });
}

void ScriptedGameServices::reportAchievement(std::string_view achievement, double progress,
                                             Done done) {
    const std::string id(achievement);
    queue(
        "reportAchievement " + id + " " + amount(progress), "reportAchievement",
        [this, id, progress, done](ServiceStatus status) {
            // Same rule as for scores: the player must be signed in by the time of the answer.
            // Each accepted report is kept as its own line, even if its progress is lower than an
            // earlier one.
            if (status == ServiceStatus::Success && !m_signedIn) {
                status = ServiceStatus::NotSignedIn;
            }
            if (status == ServiceStatus::Success) {
                m_kept.push_back("achievement " + id + " " + amount(progress));
            }
            if (done) {
                done(status);
            }
        },
        [done] {
            if (done) {
                done(ServiceStatus::TimedOut);
            }
        });
}

void ScriptedGameServices::showLeaderboards() {
    m_requests.emplace_back("showLeaderboards");
    // Clears what an earlier screen left behind before the new kind is set.
    m_screen = {};
    m_screen.kind = ServiceScreen::Kind::Leaderboards;
}

void ScriptedGameServices::showAchievements() {
    m_requests.emplace_back("showAchievements");
    m_screen = {};
    m_screen.kind = ServiceScreen::Kind::Achievements;
}

void ScriptedGameServices::setLanguage(std::string_view language) {
    m_requests.push_back("setLanguage " + std::string(language));
}

void ScriptedGameServices::openSavedGame(std::string_view name, Opened done) {
    const std::string game(name);
    queue(
        "openSavedGame " + game, "openSavedGame",
        [this, game, done](ServiceStatus status) {
            int handle = 0;
            if (status == ServiceStatus::Success) {
                // Handles count from 1, so 0 can stand for a failed open. Opening "slot" twice
                // gives handles 1 and 2, both leading to the same stored bytes because storage
                // goes by name.
                m_savedGameNames.push_back(game);
                handle = int(m_savedGameNames.size());
            }
            if (done) {
                done(status, handle);
            }
        },
        [done] {
            if (done) {
                done(ServiceStatus::TimedOut, 0);
            }
        });
}

void ScriptedGameServices::readSavedGame(int savedGame, Read done) {
    queue(
        "readSavedGame " + std::to_string(savedGame), "readSavedGame",
        [this, savedGame, done](ServiceStatus status) {
            std::vector<std::uint8_t> bytes;
            if (status == ServiceStatus::Success) {
                // The handle is checked when the answer is due, so one not given out by then is
                // answered UnknownId.
                if (savedGame < 1 || savedGame > int(m_savedGameNames.size())) {
                    status = ServiceStatus::UnknownId;
                } else {
                    // A name with nothing stored yet reads as Success with no bytes, because the
                    // lookup creates an empty entry.
                    bytes = m_savedGames[m_savedGameNames[std::size_t(savedGame - 1)]];
                }
            }
            if (done) {
                done(status, std::move(bytes));
            }
        },
        [done] {
            if (done) {
                done(ServiceStatus::TimedOut, {});
            }
        });
}

void ScriptedGameServices::commitSavedGame(int savedGame, std::string_view description,
                                           std::vector<std::uint8_t> bytes, Done done) {
    // The description appears only in the request text; what is stored is the bytes alone.
    queue(
        "commitSavedGame " + std::to_string(savedGame) + " " + std::string(description),
        "commitSavedGame",
        [this, savedGame, bytes = std::move(bytes), done](ServiceStatus status) {
            if (status == ServiceStatus::Success) {
                if (savedGame < 1 || savedGame > int(m_savedGameNames.size())) {
                    status = ServiceStatus::UnknownId;
                } else {
                    // Replaces the stored bytes whole, so every handle opened under this name
                    // reads the new ones. A commit that fails or times out leaves the old bytes in
                    // place.
                    m_savedGames[m_savedGameNames[std::size_t(savedGame - 1)]] = bytes;
                }
            }
            if (done) {
                done(status);
            }
        },
        [done] {
            if (done) {
                done(ServiceStatus::TimedOut);
            }
        });
}

} // namespace sky
