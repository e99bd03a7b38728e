/*
 * Declares the HTTP layer of the game services: one object whose mount() takes an httplib server
 * and whose handlers answer for accounts, scores, boards, achievements and saved games. The
 * handlers share the store, the prover, a rate limiter and a board cache. ServicesServer calls
 * mount() before it listens and answers from a pool of threads, so handlers may run at the same
 * time on this shared state.
 */
#pragma once

#include "board_cache.h"
#include "platform/app_display.h"
#include "rate_limiter.h"
#include "store.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace skylorn::services {

class ScoreProver;

struct ApiOptions {
    // ServicesServer overwrites this and burst from its own options, so values its caller puts
    // here are lost; today and nowMs pass through.
    double requestsPerSecond = 3.0; // per account; 0 takes every request
    double burst = 60.0;
    std::function<sky::LocalDate()> today; // UTC; the system's when empty
    std::function<std::int64_t()> nowMs;   // since 1970; the system's when empty
};

// The routes of docs/services-api.md on an httplib server: every input checked before it
// reaches the store or the game's code, every answer JSON.
class ServicesApi {
public:
    ServicesApi(Store& store, ScoreProver& prover, std::set<std::string> achievementIds,
                ApiOptions options);

    void mount(httplib::Server& server);

private:
    bool limited(const httplib::Request& request, httplib::Response& response);
    std::optional<Account> signedIn(const httplib::Request& request, httplib::Response& response);

    void createAccount(const httplib::Request& request, httplib::Response& response);
    void showAccount(const httplib::Request& request, httplib::Response& response);
    void renameAccount(const httplib::Request& request, httplib::Response& response);
    void postScore(const httplib::Request& request, httplib::Response& response);
    void showBoard(const httplib::Request& request, httplib::Response& response,
                   const std::string& leaderboard, std::optional<std::string> day, bool aroundMe);
    void reportAchievement(const httplib::Request& request, httplib::Response& response);
    void listAchievements(const httplib::Request& request, httplib::Response& response);
    void readSavedGame(const httplib::Request& request, httplib::Response& response);
    void commitSavedGame(const httplib::Request& request, httplib::Response& response);

    // Only json_fwd.hpp is included, so json is an incomplete type here. Declaring the function is
    // fine, but code that defines or calls it needs the full nlohmann header.
    std::optional<nlohmann::json> body(const httplib::Request& request,
                                       httplib::Response& response);
    nlohmann::json scoreAnswer(const std::string& accountId, const ScoreEntry& entry);
    std::vector<BoardRow> topRows(const std::string& leaderboard, const std::string& day,
                                  std::int64_t count);
    std::string today() const;
    std::int64_t now() const;

    // Held by reference, like the prover: both must outlive this object.
    Store& m_store;
    ScoreProver& m_prover;
    std::set<std::string> m_achievementIds;
    ApiOptions m_options;
    RateLimiter m_limiter;
    BoardCache m_boards;
};

} // namespace skylorn::services
