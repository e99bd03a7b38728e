#pragma once

#include "platform/service_screen.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class ServiceStatus {
    Success,
    NotSignedIn,
    NotAvailable, // no network, no account, or this client cannot do it
    UnknownId,    // no leaderboard, achievement or saved game of that identifier
    Canceled,     // the player said no
    TimedOut,     // no answer in time; whatever was asked may or may not have happened
};

struct GameServicesConfig {
    bool savedGames = false;
    bool debugLog = false;
};

// The online game-services client: sign-in, leaderboards, achievements and saved games.
// Requests never answer inside the call: their callbacks run later, on the game thread, from
// poll(), which the world calls once per frame. Every request is answered exactly once; one
// the client cannot finish in time is answered TimedOut (a sign-in: false). A client that is
// destroyed answers none of its pending requests: their callers may be gone too.
class GameServices {
public:
    using Done = std::function<void(ServiceStatus)>;
    using SignedIn = std::function<void(bool success)>;
    using Opened = std::function<void(ServiceStatus, int savedGame)>;
    using Read = std::function<void(ServiceStatus, std::vector<std::uint8_t> bytes)>;

    virtual ~GameServices() = default;

    virtual void initialise(const GameServicesConfig& config) = 0;
    virtual bool isSignedIn() const = 0;
    virtual void signIn(SignedIn done) = 0;
    virtual void signOut() = 0;

    virtual void reportScore(std::int64_t score, std::string_view leaderboard, Done done) = 0;
    // The replay file of the round whose score was just reported (the game over reports it
    // before the round's file is complete): a client whose server proves scores by their
    // rounds sends it along with the score. Others need nothing of it.
    virtual void attachReplay(std::int64_t /*score*/, std::vector<std::uint8_t> /*replay*/) {}
    // progress in percent, 100 unlocks; progress never goes back.
    virtual void reportAchievement(std::string_view achievement, double progress, Done done) = 0;
    virtual void showLeaderboards() = 0;
    virtual void showAchievements() = 0;

    // The language of the client's titles and descriptions: "ENG", "POR-BRA", "ESP", "FRA"
    // or "ITA".
    virtual void setLanguage(std::string_view language) = 0;
    // The screen this client wants the game to draw for it; Kind::None when there is none.
    virtual const ServiceScreen& screen() const = 0;
    // The player's answer on that screen: true signs in, false cancels; either closes a list.
    virtual void answerScreen(bool accept) = 0;

    // Conflicts between copies resolve to the one with the longest play time.
    virtual void openSavedGame(std::string_view name, Opened done) = 0;
    virtual void readSavedGame(int savedGame, Read done) = 0;
    virtual void commitSavedGame(int savedGame, std::string_view description,
                                 std::vector<std::uint8_t> bytes, Done done) = 0;

    virtual void poll() = 0;
};

} // namespace sky
