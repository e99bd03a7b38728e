/*
 * Serves the HTTP API with JSON answers: accounts, scores, leaderboards, achievements and saved
 * games. mount() puts the rate limiter ahead of the routes, and a handler then signs the caller in
 * where needed, checks the input and calls the store. signedIn() and body() write the error answer
 * themselves, so a handler that gets nothing back just returns. A score reaches the store after
 * the prover has accepted its replay. The top rows of boards are read through m_boards, which has
 * to be forgotten after a write that changes a score or a name.
 */
#include "services_api.h"

#include "key_hash.h"
#include "request_checks.h"
#include "score_prover.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace skylorn::services {

namespace {

using nlohmann::json;

constexpr std::int64_t kMaxScore = 1'000'000'000;
constexpr std::int64_t kMaxPlayedMs = std::int64_t(1) << 50;
constexpr int kMaxJsonDepth = 8; // every body is one flat object

// Strings in the body must be UTF-8: dump() throws on anything else, and the request then ends in
// the exception handler.
void Answer(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& response, int status, std::string_view code,
           std::string_view message) {
    Answer(response, status, {{"error", code}, {"message", message}});
}

// Nesting is counted before the parser sees the body, so no body is deep enough to matter.
bool ShallowEnough(std::string_view text) {
    // Eight open brackets pass and a ninth is refused. Brackets are not matched by kind, and a
    // stray closing one takes depth below zero; both are left to the parser, which rejects such
    // text.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it stay uncounted.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The pointer leads into object and is good only while that lives; null means the field is missing
// or not a string.
const std::string* StringField(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// A number written as 5.0 or 1e3 parses as floating point and is refused.
std::optional<std::int64_t> IntegerField(const json& object, const char* name, std::int64_t least,
                                         std::int64_t most) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    // Tested before the conversion to a signed type, which would turn 18446744073709551615 into
    // -1. The cast needs most to be zero or more.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(most)) {
        return std::nullopt;
    }
    const auto value = it->get<std::int64_t>();
    return value >= least && value <= most ? std::optional(value) : std::nullopt;
}

// A query value of digits only, within its bounds; `fallback` when it is not given.
std::optional<std::int64_t> QueryNumber(const httplib::Request& request, const char* name,
                                        std::int64_t fallback, std::int64_t least,
                                        std::int64_t most) {
    if (!request.has_param(name)) {
        return fallback;
    }
    const std::string text = request.get_param_value(name);
    // Four digits at most keep stoll from overflowing, and digits alone rule out signs and spaces.
    // Leading zeros pass: 0005 is 5.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const std::int64_t value = std::stoll(text);
    return value >= least && value <= most ? std::optional(value) : std::nullopt;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): é is c3 a9 and counts once.
// It does not check that the text is valid.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (std::uint8_t(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The division drops the milliseconds: 1999 gives 1970-01-01T00:00:01Z.
std::string IsoTime(std::int64_t ms) {
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

json AchievementJson(const AchievementEntry& entry) {
    return {{"id", entry.id},
            {"progress", entry.progress},
            {"unlocked_at", entry.unlockedAtMs ? json(IsoTime(*entry.unlockedAtMs)) : json()}};
}

json SavedGameJson(const SavedGame& game) {
    return {{"data", checks::EncodeBase64(game.data)},
            {"description", game.description},
            {"played_ms", game.playedMs},
            {"version", game.version}};
}

json AccountJson(const Account& account) {
    return {{"account_id", account.id}, {"display_name", account.displayName}};
}

} // namespace

// The prover cannot be copied, so m_prover refers to the caller's object, which must outlive this
// one. m_limiter is built from m_options because the parameter has been moved from by then, so
// m_options must be declared before m_limiter.
ServicesApi::ServicesApi(Store& store, ScoreProver& prover, std::set<std::string> achievementIds,
                         ApiOptions options)
    : m_store(store), m_prover(prover), m_achievementIds(std::move(achievementIds)),
      m_options(std::move(options)), m_limiter(m_options.requestsPerSecond, m_options.burst) {}

// The handlers capture this, so the object must stay at its address for as long as the server
// runs.
void ServicesApi::mount(httplib::Server& server) {
    // Saved games must fit once encoded: 512 KiB of data becomes 699052 base64 characters, which
    // leaves room in 1 MiB for the other fields.
    server.set_payload_max_length(checks::kMaxBodyBytes);
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            // Handled ends the request with the 429 already written. This runs before routing, so
            // requests for unknown addresses count too.
            return limited(request, response) ? httplib::Server::HandlerResponse::Handled
                                              : httplib::Server::HandlerResponse::Unhandled;
        });
    // The library's own refusals (no route, a body over the bound) answer as ours do.
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // httplib also calls this for errors our handlers answered; those have a body already,
        // which must not be overwritten.
        if (!response.body.empty()) {
            return;
        }
        switch (response.status) {
        case 404:
            Error(response, 404, "not_found", "there is nothing at that address");
            break;
        case 413:
            Error(response, 413, "too_large", "the request's body is over 1 MiB");
            break;
        default:
            Error(response, response.status, response.status >= 500 ? "internal" : "malformed",
                  "the request could not be read");
            break;
        }
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::fprintf(stderr, "skylorn-services: a request failed: %s\n", what.c_str());
            Error(response, 500, "internal", "the server could not do that; nothing was kept");
        });

    using R = const httplib::Request&;
    using W = httplib::Response&;
    server.Post("/v1/accounts", [this](R q, W w) { createAccount(q, w); });
    server.Get("/v1/accounts/me", [this](R q, W w) { showAccount(q, w); });
    server.Put("/v1/accounts/me", [this](R q, W w) { renameAccount(q, w); });
    server.Post("/v1/scores", [this](R q, W w) { postScore(q, w); });
    server.Get(R"(/v1/leaderboards/daily/(\d{4}-\d{2}-\d{2}))", [this](R q, W w) {
        // The pattern checks the shape of the date alone; showBoard() refuses one such as
        // 2024-13-01. With stage=2 the id becomes skylorn.board.daily.2.
        const std::optional<std::int64_t> stage = QueryNumber(q, "stage", 1, 1, 3);
        if (!stage) {
            Error(w, 400, "malformed", "stage is 1, 2 or 3");
            return;
        }
        showBoard(q, w, "skylorn.board.daily." + std::to_string(*stage), q.matches[1].str(), false);
    });
    // The name part takes no slash, so the three leaderboard patterns do not overlap and their
    // order is free.
    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_.\-]{1,64})/around-me)",
               [this](R q, W w) { showBoard(q, w, q.matches[1].str(), std::nullopt, true); });
    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_.\-]{1,64}))",
               [this](R q, W w) { showBoard(q, w, q.matches[1].str(), std::nullopt, false); });
    server.Post("/v1/achievements", [this](R q, W w) { reportAchievement(q, w); });
    server.Get("/v1/achievements", [this](R q, W w) { listAchievements(q, w); });
    server.Get(R"(/v1/saved-games/([A-Za-z0-9_.\-]{1,64}))",
               [this](R q, W w) { readSavedGame(q, w); });
    server.Put(R"(/v1/saved-games/([A-Za-z0-9_.\-]{1,64}))",
               [this](R q, W w) { commitSavedGame(q, w); });
}

// Returns true once the 429 is written. A well-formed key is counted by its hash, whichever
// address it comes from, and other requests by address; the prefixes keep the two kinds of caller
// apart.
bool ServicesApi::limited(const httplib::Request& request, httplib::Response& response) {
    const std::optional<std::string> key =
        checks::DeviceKeyFromBearer(request.get_header_value("Authorization"));
    const std::string caller = key ? "key " + KeyHash(*key) : "address " + request.remote_addr;
    const std::chrono::seconds wait = m_limiter.take(caller);
    if (wait.count() == 0) {
        return false;
    }
    response.set_header("Retry-After", std::to_string(wait.count()));
    Error(response, 429, "rate_limited", "too many requests; try again in a moment");
    return true;
}

// Looks the account up by the key's hash, the same form createAccount() hands the store. With
// nothing returned, the 401 is already in response.
std::optional<Account> ServicesApi::signedIn(const httplib::Request& request,
                                             httplib::Response& response) {
    const std::optional<std::string> key =
        checks::DeviceKeyFromBearer(request.get_header_value("Authorization"));
    if (!key) {
        Error(response, 401, "unauthorized", "send Authorization: Bearer <device key>");
        return std::nullopt;
    }
    std::optional<Account> account = m_store.accountByKey(KeyHash(*key));
    if (!account) {
        Error(response, 401, "unauthorized", "no account has that device key");
    }
    return account;
}

std::optional<json> ServicesApi::body(const httplib::Request& request,
                                      httplib::Response& response) {
    if (!ShallowEnough(request.body)) {
        Error(response, 400, "malformed", "the body nests deeper than any request does");
        return std::nullopt;
    }
    json parsed = json::parse(request.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Error(response, 400, "malformed", "the body is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

// Needs no sign-in, as the client brings its own key. The same key sent again finds its account
// and gets 200 instead of 201, so a lost answer can be retried.
void ServicesApi::createAccount(const httplib::Request& request, httplib::Response& response) {
    const std::optional<json> in = body(request, response);
    if (!in) {
        return;
    }
    const std::string* key = StringField(*in, "device_key");
    if (!key || !checks::IsDeviceKey(*key)) {
        Error(response, 400, "malformed", "device_key is 64 lower-case hex digits");
        return;
    }
    const std::string id = RandomHex(16);
    bool created = false;
    const Account account =
        m_store.findOrCreateAccount(KeyHash(*key), id, "Player " + id.substr(0, 6), now(), created);
    Answer(response, created ? 201 : 200, AccountJson(account));
}

void ServicesApi::showAccount(const httplib::Request& request, httplib::Response& response) {
    if (const std::optional<Account> account = signedIn(request, response)) {
        Answer(response, 200, AccountJson(*account));
    }
}

void ServicesApi::renameAccount(const httplib::Request& request, httplib::Response& response) {
    std::optional<Account> account = signedIn(request, response);
    if (!account) {
        return;
    }
    const std::optional<json> in = body(request, response);
    if (!in) {
        return;
    }
    const std::string* name = StringField(*in, "display_name");
    if (!name || !checks::IsDisplayName(*name)) {
        Error(response, 400, "malformed",
              "display_name is 1 to 24 letters, digits, spaces, '-', '_' or '.', "
              "not starting or ending with a space");
        return;
    }
    m_store.setDisplayName(account->id, *name);
    // Must follow the write: forgotten earlier, the cache could be filled again with the old name
    // by a read in between.
    m_boards.forget();
    account->displayName = *name;
    Answer(response, 200, AccountJson(*account));
}

// The rank is the account's on that board at the time of the answer, so a round sent again may
// show another rank than before. 0 stands for no rank, and day is left out for normal boards.
json ServicesApi::scoreAnswer(const std::string& accountId, const ScoreEntry& entry) {
    json answer = {{"round_id", entry.roundId},
                   {"leaderboard", entry.leaderboard},
                   {"score", entry.score},
                   {"rank", m_store.rank(entry.leaderboard, entry.day, accountId).value_or(0)}};
    if (!entry.day.empty()) {
        answer["day"] = entry.day;
    }
    return answer;
}

// Cheap checks come first and the simulation last. Bad shape is 400, an unknown board 404, a
// replay that does not prove the claim 422; 201 means stored now, and 200 that the round was
// stored before.
void ServicesApi::postScore(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Account> account = signedIn(request, response);
    if (!account) {
        return;
    }
    const std::optional<json> in = body(request, response);
    if (!in) {
        return;
    }
    const std::string* roundId = StringField(*in, "round_id");
    const std::string* leaderboard = StringField(*in, "leaderboard");
    const std::optional<std::int64_t> score = IntegerField(*in, "score", 0, kMaxScore);
    const std::string* replay = StringField(*in, "replay");
    if (!roundId || !checks::IsRoundId(*roundId) || !leaderboard || !checks::IsName(*leaderboard) ||
        !score || !replay) {
        Error(response, 400, "malformed",
              "a score is round_id (16 to 64 hex digits), leaderboard, score (0 to 10^9) "
              "and replay (base64)");
        return;
    }
    const std::optional<std::pair<int, int>> board = ScoreProver::BoardStageMode(*leaderboard);
    if (!board) {
        Error(response, 404, "not_found", "there is no such leaderboard");
        return;
    }
    ScoreClaim claim{*leaderboard, *score, std::nullopt};
    if (in->contains("day")) {
        const std::string* day = StringField(*in, "day");
        claim.day = day ? ParseDay(*day) : std::nullopt;
        // Three cases share this answer: day is not a string, is not a real date, or comes with a
        // normal board. Without day the prover takes it from the replay.
        if (!claim.day || board->second != 1) {
            Error(response, 400, "malformed", "day is a date (YYYY-MM-DD) of a daily board");
            return;
        }
    }
    const std::optional<std::vector<std::uint8_t>> bytes =
        checks::DecodeBase64(*replay, checks::kMaxBodyBytes);
    if (!bytes) {
        Error(response, 400, "malformed", "replay is not base64");
        return;
    }
    // A round sent again (its answer lost on the way) gets what was stored the first time.
    if (const std::optional<ScoreEntry> stored = m_store.storedScore(account->id, *roundId)) {
        // Looked up before prove(), so sending again costs no simulation. The stored entry is the
        // answer even where the new claim differs.
        Answer(response, 200, scoreAnswer(account->id, *stored));
        return;
    }
    const sky::LocalDate todayUtc = m_options.today ? m_options.today() : TodayUtc();
    const ProofOutcome proof = m_prover.prove(*bytes, claim, todayUtc);
    if (!proof.proven) {
        Error(response, 422, "rejected", proof.reason);
        return;
    }
    // The day comes from the proof and not from the claim, where it is optional; it is empty for a
    // normal board.
    const ScoreEntry entry{*roundId, *leaderboard, proof.day, *score};
    const bool added = m_store.addScore(account->id, entry, now());
    m_boards.forget();
    // Two copies of a round can pass the lookup above together and both be proven. The one that is
    // not added answers with the entry already stored.
    if (!added) {
        const std::optional<ScoreEntry> stored = m_store.storedScore(account->id, *roundId);
        Answer(response, 200, scoreAnswer(account->id, stored.value_or(entry)));
        return;
    }
    Answer(response, 201, scoreAnswer(account->id, entry));
}

// Serves three routes. A day from the path wins over one in the query.
void ServicesApi::showBoard(const httplib::Request& request, httplib::Response& response,
                            const std::string& leaderboard, std::optional<std::string> day,
                            bool aroundMe) {
    const std::optional<std::pair<int, int>> board = ScoreProver::BoardStageMode(leaderboard);
    if (!board) {
        Error(response, 404, "not_found", "there is no such leaderboard");
        return;
    }
    const bool daily = board->second == 1;
    if (!day && request.has_param("day")) {
        day = request.get_param_value("day");
    }
    if (day && (!daily || !ParseDay(*day))) {
        Error(response, 400, "malformed", "day is a date (YYYY-MM-DD) of a daily board");
        return;
    }
    // Normal boards use an empty day, the same key postScore() stores their entries under.
    const std::string boardDay = daily ? day.value_or(today()) : std::string();
    // Reading needs no account; with one, its row is marked and around-me finds it.
    std::optional<Account> account;
    // Sending the header asks for sign-in, so an unknown key gets 401 here and not an anonymous
    // board.
    if (request.has_header("Authorization") || aroundMe) {
        account = signedIn(request, response);
        if (!account) {
            return;
        }
    }
    std::vector<BoardRow> rows;
    if (aroundMe) {
        const std::optional<std::int64_t> span = QueryNumber(request, "span", 5, 0, 50);
        if (!span) {
            Error(response, 400, "malformed", "span is 0 to 50");
            return;
        }
        // An account without a rank leaves rows empty and still gets 200.
        if (const auto mine = m_store.rank(leaderboard, boardDay, account->id)) {
            // Rank 3 with span 5 gives first = 1 and 3 + 5 - 1 + 1 = 8 rows; rank 20 gives first =
            // 15 and 11 rows.
            const std::int64_t first = std::max<std::int64_t>(1, *mine - *span);
            rows = m_store.rows(leaderboard, boardDay, first, *mine + *span - first + 1);
        }
    } else {
        const std::optional<std::int64_t> top = QueryNumber(request, "top", 10, 1, 100);
        if (!top) {
            Error(response, 400, "malformed", "top is 1 to 100");
            return;
        }
        rows = topRows(leaderboard, boardDay, *top);
    }
    json list = json::array();
    for (const BoardRow& row : rows) {
        list.push_back({{"rank", row.rank},
                        {"display_name", row.displayName},
                        {"score", row.score},
                        {"me", account && row.accountId == account->id}});
    }
    Answer(response, 200, {{"leaderboard", leaderboard}, {"day", boardDay}, {"rows", list}});
}

void ServicesApi::reportAchievement(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Account> account = signedIn(request, response);
    if (!account) {
        return;
    }
    const std::optional<json> in = body(request, response);
    if (!in) {
        return;
    }
    const std::string* id = StringField(*in, "id");
    const auto progress = in->find("progress");
    // Presence and type are tested before get() reads the number; 0 and 100 both pass.
    if (!id || !checks::IsName(*id) || progress == in->end() || !progress->is_number() ||
        !std::isfinite(progress->get<double>()) || progress->get<double>() < 0.0 ||
        progress->get<double>() > 100.0) {
        Error(response, 400, "malformed", "an achievement is id and progress (0 to 100)");
        return;
    }
    if (!m_achievementIds.contains(*id)) {
        Error(response, 404, "not_found", "there is no such achievement");
        return;
    }
    Answer(response, 200,
           AchievementJson(
               m_store.raiseAchievement(account->id, *id, progress->get<double>(), now())));
}

void ServicesApi::listAchievements(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Account> account = signedIn(request, response);
    if (!account) {
        return;
    }
    json list = json::array();
    for (const AchievementEntry& entry : m_store.achievements(account->id)) {
        list.push_back(AchievementJson(entry));
    }
    Answer(response, 200, {{"achievements", list}});
}

void ServicesApi::readSavedGame(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Account> account = signedIn(request, response);
    if (!account) {
        return;
    }
    // Looked up by account and name together, so two accounts may use the same name. The route's
    // pattern has limited the name already.
    const std::optional<SavedGame> game = m_store.savedGame(account->id, request.matches[1].str());
    if (!game) {
        Error(response, 404, "not_found", "no saved game of that name");
        return;
    }
    Answer(response, 200, SavedGameJson(*game));
}

void ServicesApi::commitSavedGame(const httplib::Request& request, httplib::Response& response) {
    const std::optional<Account> account = signedIn(request, response);
    if (!account) {
        return;
    }
    const std::optional<json> in = body(request, response);
    if (!in) {
        return;
    }
    const std::string* data = StringField(*in, "data");
    const std::string* description = StringField(*in, "description");
    const std::optional<std::int64_t> played = IntegerField(*in, "played_ms", 0, kMaxPlayedMs);
    const std::optional<std::int64_t> base = IntegerField(*in, "base_version", 0, kMaxPlayedMs);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (data) {
        // bytes stays empty for a missing field, bad base64 and data over 512 KiB alike, so one
        // test below covers them.
        bytes = checks::DecodeBase64(*data, checks::kMaxSavedGameBytes);
    }
    // The description is counted in characters, not bytes: 256 letters é are 512 bytes and pass.
    if (!bytes || !description || CodePoints(*description) > checks::kMaxDescriptionLength ||
        !played || !base) {
        Error(response, 400, "malformed",
              "a saved game is data (base64, at most 512 KiB), description (at most 256 "
              "characters), played_ms and base_version");
        return;
    }
    const SavedGame copy{std::move(*bytes), *description, *played, 0};
    const SavedGameCommit commit =
        m_store.commitSavedGame(account->id, request.matches[1].str(), copy, *base);
    json answer = SavedGameJson(commit.winner);
    // The 409 carries the winning copy along with the usual error and message, so the client can
    // take it over without another request.
    if (!commit.committedWon) {
        answer["error"] = "conflict";
        answer["message"] = "another copy with a longer play time was committed first; it stays";
        Answer(response, 409, answer);
        return;
    }
    answer["conflict"] = commit.conflict;
    Answer(response, 200, answer);
}

std::vector<BoardRow> ServicesApi::topRows(const std::string& leaderboard, const std::string& day,
                                           std::int64_t count) {
    if (std::optional<std::vector<BoardRow>> kept = m_boards.top(leaderboard, day, count)) {
        // Without the move the vector inside the optional would be copied.
        return std::move(*kept);
    }
    // Read before the rows, so that a forget() during the read shows: keep() gets the older
    // generation and can tell that the rows may be stale.
    const std::uint64_t readAt = m_boards.generation();
    // Reads kRows whatever count is, so one read can serve later requests for other lengths.
    std::vector<BoardRow> rows = m_store.rows(leaderboard, day, 1, BoardCache::kRows);
    m_boards.keep(leaderboard, day, rows, readAt);
    // min() keeps resize() from adding blank rows: a board of 3 asked for 10 stays at 3.
    rows.resize(std::min(rows.size(), std::size_t(count)));
    return rows;
}

// Takes the same clock as postScore(), so the default board and the prover's window of days agree.
std::string ServicesApi::today() const {
    return DayText(m_options.today ? m_options.today() : TodayUtc());
}

// Milliseconds since 1970 in UTC; nowMs replaces the system clock when it is set.
std::int64_t ServicesApi::now() const {
    if (m_options.nowMs) {
        return m_options.nowMs();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace skylorn::services
