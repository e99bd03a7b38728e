// The server as the game meets it: started on 127.0.0.1 on a free port with a SQLite file
// of its own, asked over HTTP. Scores come with replays recorded by the game's own code.
#include "recorded_round.h"
#include "request_checks.h"
#include "score_prover.h"
#include "services_server.h"
#include "sqlite_store.h"
#include "state/RoundSeed.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace skylorn::services;
using nlohmann::json;

// Both the day on which the daily round is recorded and the day the server believes it is. The two
// must stay the same, and the dates written out in the daily tests are chosen around it.
constexpr sky::LocalDate kToday{2026, 5, 17};

// Gives each test a running server with an empty database, on a thread of its own. The two
// recorded rounds are shared by the whole suite, since making one means playing it to its end; a
// test that needs a changed replay copies the round first, so that the others still find it as it
// was played.
class ServicesApiTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Stages count from 0 here and from 1 in the board names: this round belongs on
        // skylorn.board.normal.1, and the daily one, of stage 1, on skylorn.board.daily.2.
        s_normal = std::make_unique<skytest::RecordedRound>(skytest::RecordRound(0, false, kToday));
        s_daily = std::make_unique<skytest::RecordedRound>(skytest::RecordRound(1, true, kToday));
    }
    static void TearDownTestSuite() {
        s_normal.reset();
        s_daily.reset();
    }

    void SetUp() override { start(); }
    void TearDown() override { stop(); }

    // The port, thread count and database path set here replace those passed in; the other options
    // are kept, so a test can call stop() and then start() with limits of its own. The folder
    // lives as long as the test, so a server started again opens the same file.
    void start(ServerOptions options = {}) {
        options.port = 0;
        options.threads = 4;
        options.database = m_folder.path() / "services.db";
        ApiOptions api;
        // Pins the server's day to the recorded one. With the real date the daily round would
        // sooner or later be refused as too old.
        api.today = [] { return kToday; };
        m_server = std::make_unique<ServicesServer>(
            options, std::make_unique<SqliteStore>(options.database), api);
        // The order matters: bind() comes before the thread so that the port is known here, and
        // waitUntilRunning() after it, so that no test sends a request before the server is
        // running.
        m_port = m_server->bind();
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server->run(); });
        m_server->waitUntilRunning();
    }

    // Can be called again after a test has stopped the server itself, as TearDown() does: with no
    // server it does nothing. The thread is inside run() on the server object, so it is told to
    // stop and joined before that object is destroyed.
    void stop() {
        if (m_server) {
            m_server->stop();
            m_thread.join();
            m_server.reset();
        }
    }

    // What the tests look at in an answer. A status of 0 is no HTTP status, so it stands for a
    // request that got no answer.
    struct Reply {
        int status = 0;
        json body;
        std::string retryAfter;
    };

    // A method that is neither GET nor PUT is sent as POST, and a body given with GET is not sent.
    // With an empty key there is no Authorization header at all, which is how a test asks as
    // nobody.
    Reply send(const std::string& method, const std::string& path, const std::string& body,
               const std::string& key = {}) {
        httplib::Client client("127.0.0.1", m_port);
        httplib::Headers headers;
        if (!key.empty()) {
            headers.emplace("Authorization", "Bearer " + key);
        }
        httplib::Result result = method == "GET" ? client.Get(path, headers)
                                 : method == "PUT"
                                     ? client.Put(path, headers, body, "application/json")
                                     : client.Post(path, headers, body, "application/json");
        if (!result) {
            ADD_FAILURE() << method << " " << path << ": no answer";
            return {};
        }
        // Parsing is told not to throw: a body that is not JSON becomes a discarded value, and the
        // caller can still check the status.
        return {result->status, json::parse(result->body, nullptr, false),
                result->get_header_value("Retry-After")};
    }

    // The key has not been used before, so the answer must be 201 for an account made, not the 200
    // of one found.
    std::string newAccount() {
        const std::string key = RandomKey();
        EXPECT_EQ(send("POST", "/v1/accounts", json{{"device_key", key}}.dump()).status, 201);
        return key;
    }

    // Unique within the run rather than random: a counter filled up in front with 'a' to 64
    // characters, so the first key is 63 times 'a' and then 1. Digits and 'a' are lower-case hex,
    // as a device key must be.
    static std::string RandomKey() {
        static int made = 0;
        std::string key = std::to_string(++made);
        return std::string(64 - key.size(), 'a') + key;
    }

    // Builds the body of a score post, with the replay written out afresh from the round, so
    // changes made to a copy are in it. Posts that leave out roundId share one id: for a second
    // score of the same account to count as another round, it needs an id of its own.
    static json Score(const skytest::RecordedRound& round, const std::string& board,
                      std::int64_t score, const std::string& roundId = "0123456789abcdef") {
        return {{"round_id", roundId},
                {"leaderboard", board},
                {"score", score},
                {"replay", checks::EncodeBase64(round.replay.write())}};
    }

    // The score as the round log gave it. The tests compare with this instead of a fixed number,
    // so they hold whatever the recorded round happens to score.
    static std::int64_t Played(const skytest::RecordedRound& round) {
        return round.summary["score"].get<std::int64_t>();
    }

    // Asks for a board and hands back its rows alone. With a key the server can tell which row is
    // the caller's; without one it answers too.
    json board(const std::string& path, const std::string& key = {}) {
        const Reply reply = send("GET", path, "", key);
        EXPECT_EQ(reply.status, 200) << path;
        return reply.body["rows"];
    }

    static std::unique_ptr<skytest::RecordedRound> s_normal;
    static std::unique_ptr<skytest::RecordedRound> s_daily;
    skytest::TempFolder m_folder;
    std::unique_ptr<ServicesServer> m_server;
    std::thread m_thread;
    int m_port = 0;
};

std::unique_ptr<skytest::RecordedRound> ServicesApiTest::s_normal;
std::unique_ptr<skytest::RecordedRound> ServicesApiTest::s_daily;

TEST_F(ServicesApiTest, AnAccountIsMadeOnceAndKnownByItsKey) {
    const std::string key = RandomKey();
    // The first post of a key answers 201 and the second 200, both with the same account id. A key
    // that was never posted and a request without any key both get 401.
    const Reply made = send("POST", "/v1/accounts", json{{"device_key", key}}.dump());
    EXPECT_EQ(made.status, 201);
    const Reply found = send("POST", "/v1/accounts", json{{"device_key", key}}.dump());
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body["account_id"], made.body["account_id"]);
    EXPECT_EQ(send("GET", "/v1/accounts/me", "", key).body["account_id"], made.body["account_id"]);
    EXPECT_EQ(send("GET", "/v1/accounts/me", "", RandomKey()).status, 401);
    EXPECT_EQ(send("GET", "/v1/accounts/me", "").status, 401);
}

TEST_F(ServicesApiTest, DisplayNamesAreCheckedAndSqlLookingOnesNeverRun) {
    const std::string key = newAccount();
    struct Case {
        std::string name;
        int status;
    };
    const Case cases[] = {
        {"Ana Lúcia", 200},
        {"DROP TABLE accounts", 200}, // only letters and spaces: a name like any
        {"x'); DROP TABLE accounts;--", 400},
        {"Robert\" OR \"1\"=\"1", 400},
        {std::string(25, 'z'), 400},
        {"", 400},
    };
    for (const Case& c : cases) {
        const Reply reply =
            send("PUT", "/v1/accounts/me", json{{"display_name", c.name}}.dump(), key);
        // The refused names hold signs a display name may not have, or are one letter too long, or
        // empty.
        EXPECT_EQ(reply.status, c.status) << c.name;
        if (c.status == 200) {
            EXPECT_EQ(send("GET", "/v1/accounts/me", "", key).body["display_name"], c.name);
        }
    }
    // Four refused names came after this one, and none of them has replaced it.
    EXPECT_EQ(send("GET", "/v1/accounts/me", "", key).body["display_name"], "DROP TABLE accounts");
    EXPECT_EQ(send("POST", "/v1/accounts", json{{"device_key", RandomKey()}}.dump()).status, 201)
        << "the accounts table is still there";
}

TEST_F(ServicesApiTest, AProvenScoreIsStoredOnceAndRanked) {
    const std::string key = newAccount();
    EXPECT_TRUE(board("/v1/leaderboards/skylorn.board.normal.1").empty());
    const json score = Score(*s_normal, "skylorn.board.normal.1", Played(*s_normal));
    const Reply first = send("POST", "/v1/scores", score.dump(), key);
    ASSERT_EQ(first.status, 201) << first.body.dump();
    EXPECT_EQ(first.body["score"], Played(*s_normal));
    EXPECT_EQ(first.body["rank"], 1);
    // The answer was lost on the way: the game sends the round again.
    const Reply again = send("POST", "/v1/scores", score.dump(), key);
    // 200 in place of 201 says that nothing new was stored. The body is the same, rank included,
    // so the game can take the second answer for the lost first one.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);

    const json rows = board("/v1/leaderboards/skylorn.board.normal.1?top=5", key);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["score"], Played(*s_normal));
    EXPECT_EQ(rows[0]["me"], true);
    // Asked without a key, so no row is the caller's own.
    EXPECT_EQ(board("/v1/leaderboards/skylorn.board.normal.1")[0]["me"], false);
    // The score was posted before this change: a board shows the name an account has now, not the
    // one it had when it scored.
    send("PUT", "/v1/accounts/me", json{{"display_name", "Renamed"}}.dump(), key);
    EXPECT_EQ(board("/v1/leaderboards/skylorn.board.normal.1")[0]["display_name"], "Renamed");
    // The account stands alone on the board, so a span of 2 still gives one row. One without a
    // score gets an empty list with status 200, not an error.
    EXPECT_EQ(board("/v1/leaderboards/skylorn.board.normal.1/around-me?span=2", key).size(), 1u);
    EXPECT_TRUE(board("/v1/leaderboards/skylorn.board.normal.1/around-me", newAccount()).empty());
}

TEST_F(ServicesApiTest, ADailyScoreGoesOnItsDaysBoard) {
    const std::string key = newAccount();
    // The round was recorded as stage 1 counted from 0, which is stage 2 in the board's name and
    // in the queries below.
    json score = Score(*s_daily, "skylorn.board.daily.2", Played(*s_daily));
    score["day"] = "2026-05-17";
    const Reply reply = send("POST", "/v1/scores", score.dump(), key);
    ASSERT_EQ(reply.status, 201) << reply.body.dump();
    EXPECT_EQ(reply.body["day"], "2026-05-17");
    EXPECT_EQ(board("/v1/leaderboards/daily/2026-05-17?stage=2").size(), 1u);
    // Asked by its name and without a day, a daily board is that of the server's today.
    EXPECT_EQ(board("/v1/leaderboards/skylorn.board.daily.2").size(), 1u) << "today's";
    EXPECT_TRUE(board("/v1/leaderboards/daily/2026-05-16?stage=2").empty());
    EXPECT_TRUE(board("/v1/leaderboards/daily/2026-05-17?stage=1").empty());

    // The game raises the stage's normal best from a daily round as well.
    const Reply normal =
        send("POST", "/v1/scores",
             Score(*s_daily, "skylorn.board.normal.2", Played(*s_daily), "fedcba9876543210").dump(),
             key);
    // It is the same replay under another round id. With the first id it would be the round
    // already stored for this account, and not a new score.
    ASSERT_EQ(normal.status, 201) << normal.body.dump();
    EXPECT_EQ(board("/v1/leaderboards/skylorn.board.normal.2").size(), 1u);
    // The stage has to fit on a normal board as well: the replay is of stage 2, so the board of
    // stage 1 refuses it.
    EXPECT_EQ(
        send("POST", "/v1/scores",
             Score(*s_daily, "skylorn.board.normal.1", Played(*s_daily), "00112233445566ff").dump(),
             key)
            .status,
        422);
}

// Every claim the replay does not prove is refused with its reason, and nothing is stored:
// the round can still be posted with its true claim afterwards.
TEST_F(ServicesApiTest, ClaimsTheReplayDoesNotProveAreRefused) {
    // One false claim, built when its turn comes, and a part of the message that must refuse it.
    // An empty reason is found in any text, so such a case checks only the status and the error
    // name.
    struct Case {
        const char* name;
        std::function<json()> claim;
        const char* reason;
    };
    const std::int64_t played = Played(*s_normal);
    const Case cases[] = {
        {"a higher score", [&] { return Score(*s_normal, "skylorn.board.normal.1", played + 1); },
         "not the claimed"},
        {"a forged replay header",
         [&] {
             skytest::RecordedRound forged = *s_normal;
             // The header is raised along with the claim, so the two agree: 5 points too many show
             // only when the inputs are played again.
             forged.replay.header.score = int(played) + 5;
             return Score(forged, "skylorn.board.normal.1", played + 5);
         },
         "played again scores"},
        {"another stage's board",
         [&] { return Score(*s_normal, "skylorn.board.normal.2", played); },
         "not of the leaderboard"},
        {"the daily board", [&] { return Score(*s_normal, "skylorn.board.daily.1", played); },
         "not of the leaderboard"},
        {"another version",
         [&] {
             skytest::RecordedRound other = *s_normal;
             // The inputs and the score stay true; the version alone is changed, and the message
             // must name the one found in the replay.
             other.replay.header.gameVersion = "0.0.1-other";
             return Score(other, "skylorn.board.normal.1", played);
         },
         "made by Skylorn 0.0.1-other"},
        {"a damaged replay",
         [&] {
             json claim = Score(*s_normal, "skylorn.board.normal.1", played);
             std::vector<std::uint8_t> bytes = s_normal->replay.write();
             // One byte in the middle is changed after the file is written. XOR with a value other
             // than zero changes the byte whatever it was, so the bytes sent are sure to differ
             // from those written.
             bytes[bytes.size() / 2] ^= 0x5a;
             claim["replay"] = checks::EncodeBase64(bytes);
             return claim;
         },
         "damaged"},
        {"a replay of half an hour and more",
         [&] {
             skytest::RecordedRound longer = *s_normal;
             // One frame past the longest replay the prover takes, with the recorded inputs left
             // as they are.
             longer.replay.frameCount = ScoreProver::kMaxFrames + 1;
             return Score(longer, "skylorn.board.normal.1", played);
         },
         ""},
    };
    const std::string key = newAccount();
    for (const Case& c : cases) {
        const Reply reply = send("POST", "/v1/scores", c.claim().dump(), key);
        EXPECT_EQ(reply.status, 422) << c.name << ": " << reply.body.dump();
        EXPECT_EQ(reply.body["error"], "rejected") << c.name;
        EXPECT_NE(reply.body.value("message", std::string()).find(c.reason), std::string::npos)
            << c.name << ": " << reply.body.dump();
    }
    for (const char* path :
         {"/v1/leaderboards/skylorn.board.normal.1", "/v1/leaderboards/skylorn.board.normal.2",
          "/v1/leaderboards/skylorn.board.daily.1"}) {
        EXPECT_TRUE(board(path).empty()) << path;
    }
    // The refused claims carried this same round id. Had one of them been stored, this post would
    // be answered as a repeat and not with 201.
    EXPECT_EQ(
        send("POST", "/v1/scores", Score(*s_normal, "skylorn.board.normal.1", played).dump(), key)
            .status,
        201);
}

TEST_F(ServicesApiTest, DailyRoundsOfAnotherDayAreRefused) {
    const std::int64_t played = Played(*s_daily);
    struct Case {
        const char* name;
        std::function<json()> claim;
        const char* reason;
    };
    const Case cases[] = {
        {"claimed for another day",
         [&] {
             json claim = Score(*s_daily, "skylorn.board.daily.2", played);
             // Only the day beside the replay is changed; the replay itself still says 2026-05-17,
             // and the two must agree.
             claim["day"] = "2026-05-16";
             return claim;
         },
         "not of 2026-05-16"},
        {"its day changed, its seed not",
         [&] {
             skytest::RecordedRound moved = *s_daily;
             // The seed of a daily round follows from its day and stage. With the day moved and
             // the seed left, the two no longer belong together.
             moved.replay.start.day = {2026, 5, 16};
             return Score(moved, "skylorn.board.daily.2", played);
         },
         "daily seed"},
        {"a day long gone, with that day's seed",
         [&] {
             skytest::RecordedRound old = *s_daily;
             old.replay.start.day = {2026, 4, 1};
             // Day and seed are made to agree here, for stage 1 as recorded, so the seed gives no
             // reason to refuse. What is left is the age of the day, 46 days before the server's
             // today.
             old.replay.start.randomSeed =
                 skylorn::RoundSeed::ForDay(old.replay.start.day, 1, skylorn::RoundSeed::kArena);
             return Score(old, "skylorn.board.daily.2", played);
         },
         "no longer"},
    };
    const std::string key = newAccount();
    for (const Case& c : cases) {
        const Reply reply = send("POST", "/v1/scores", c.claim().dump(), key);
        EXPECT_EQ(reply.status, 422) << c.name << ": " << reply.body.dump();
        EXPECT_NE(reply.body.value("message", std::string()).find(c.reason), std::string::npos)
            << c.name << ": " << reply.body.dump();
    }
    EXPECT_TRUE(board("/v1/leaderboards/daily/2026-05-16?stage=2").empty());
    EXPECT_TRUE(board("/v1/leaderboards/daily/2026-04-01?stage=2").empty());
    EXPECT_TRUE(board("/v1/leaderboards/daily/2026-05-17?stage=2").empty());
}

TEST_F(ServicesApiTest, MalformedAndOversizedBodiesAreRefused) {
    const std::string key = newAccount();
    const json good = Score(*s_normal, "skylorn.board.normal.1", Played(*s_normal));
    // Copies the good claim and replaces one field, or adds it as with "day", so that a refusal
    // can only come from that field.
    auto with = [&](const char* field, json value) {
        json body = good;
        body[field] = std::move(value);
        return body.dump();
    };
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        int status;
    };
    // A body of the wrong form or range gets 400, a board or achievement that does not exist 404,
    // and a body too long 413; none of them gets the 422 of a claim that is well formed but not
    // proven. The huge score is 2 to the 64th less 1, more than a signed 64-bit number holds, and
    // the brackets nested 50 deep are valid JSON.
    const Case cases[] = {
        {"not JSON", "/v1/scores", "{\"round_id\": ", 400},
        {"not an object", "/v1/scores", "[1, 2]", 400},
        {"nested too deep", "/v1/scores", std::string(50, '[') + std::string(50, ']'), 400},
        {"a score as text", "/v1/scores", with("score", "12"), 400},
        {"a negative score", "/v1/scores", with("score", -1), 400},
        {"a huge score", "/v1/scores", with("score", 18446744073709551615ull), 400},
        {"a round id not hex", "/v1/scores", with("round_id", "0123456789abcdeg"), 400},
        {"a replay not base64", "/v1/scores", with("replay", "!!!!"), 400},
        {"a day on a normal board", "/v1/scores", with("day", "2026-05-17"), 400},
        {"no such board", "/v1/scores", with("leaderboard", "skylorn.board.normal.4"), 404},
        {"a key too short", "/v1/accounts", json{{"device_key", "abc"}}.dump(), 400},
        {"a key in capitals", "/v1/accounts", json{{"device_key", std::string(64, 'A')}}.dump(),
         400},
        {"over 1 MiB", "/v1/scores", std::string(checks::kMaxBodyBytes + 1, ' '), 413},
        {"progress past 100", "/v1/achievements",
         json{{"id", "skylorn.achievement.i_am_a_machine"}, {"progress", 101}}.dump(), 400},
        {"no such achievement", "/v1/achievements",
         json{{"id", "skylorn.achievement.nothing"}, {"progress", 10}}.dump(), 404},
    };
    for (const Case& c : cases) {
        const Reply reply = send("POST", c.path, c.body, key);
        EXPECT_EQ(reply.status, c.status) << c.name;
        // Whatever the status, a refusal tells both a short error name and a message.
        EXPECT_TRUE(reply.body.contains("error") && reply.body.contains("message")) << c.name;
    }
    EXPECT_TRUE(board("/v1/leaderboards/skylorn.board.normal.1").empty());
    // Queries are checked as well: a count of rows too large or negative, a day on a board that
    // has none, a date not in the calendar, and a stage past the third.
    for (const char* path :
         {"/v1/leaderboards/skylorn.board.normal.1?top=101",
          "/v1/leaderboards/skylorn.board.normal.1?top=-1",
          "/v1/leaderboards/skylorn.board.normal.1?day=2026-05-17",
          "/v1/leaderboards/daily/2026-02-30", "/v1/leaderboards/daily/2026-05-17?stage=4"}) {
        EXPECT_EQ(send("GET", path, "", key).status, 400) << path;
    }
    EXPECT_EQ(send("GET", "/v1/leaderboards/nothing", "", key).status, 404);
}

TEST_F(ServicesApiTest, AFloodFromOneAccountIsHeldBack) {
    // The server from SetUp() runs with the default limits, so it is stopped and another is
    // started with these.
    stop();
    ServerOptions options;
    // After the burst of 5, one request comes back every 10 seconds, far slower than the loop
    // below asks, so it meets a 429 well within its 20 tries.
    options.requestsPer10Seconds = 1;
    options.burst = 5;
    start(options);
    const std::string key = newAccount();
    const std::string other = newAccount();
    int answered = 0;
    Reply limited;
    // Ends at the first 429 and keeps that reply for the checks after the loop.
    for (int i = 0; i < 20 && limited.status != 429; ++i) {
        limited = send("GET", "/v1/achievements", "", key);
        answered += limited.status == 200 ? 1 : 0;
    }
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "rate_limited");
    // Whole seconds, and at least one: a 0 would tell the caller to come back at once.
    EXPECT_GE(std::stoi(limited.retryAfter), 1);
    EXPECT_LE(answered, 5);
    EXPECT_EQ(send("GET", "/v1/achievements", "", other).status, 200) << "others go on";
}

TEST_F(ServicesApiTest, AchievementsAndSavedGamesKeepTheGamesRules) {
    const std::string key = newAccount();
    const std::string id = "skylorn.achievement.i_am_a_machine";
    EXPECT_EQ(send("POST", "/v1/achievements", json{{"id", id}, {"progress", 60}}.dump(), key)
                  .body["progress"],
              60.0);
    const Reply lower =
        send("POST", "/v1/achievements", json{{"id", id}, {"progress", 10}}.dump(), key);
    // A lower progress is not taken over: the answer carries the 60 already kept. Since that is
    // under 100, there is no time of unlocking yet.
    EXPECT_EQ(lower.body["progress"], 60.0);
    EXPECT_TRUE(lower.body["unlocked_at"].is_null());
    const json list = send("GET", "/v1/achievements", "", key).body["achievements"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], id);

    EXPECT_EQ(send("GET", "/v1/saved-games/main", "", key).status, 404);
    // Commits to the slot "main" as a device that opened version `base`. The text tells later
    // which commit is stored, and the single byte of data is the low byte of the play time, 232
    // for 1000 and 184 for 3000, so the commits differ in their data too.
    auto put = [&](std::int64_t played, std::int64_t base, const char* text) {
        return send("PUT", "/v1/saved-games/main",
                    json{{"data", checks::EncodeBase64({std::uint8_t(played & 255)})},
                         {"description", text},
                         {"played_ms", played},
                         {"base_version", base}}
                        .dump(),
                    key);
    };
    // Base 0 goes with a slot that has nothing in it yet. A commit made on the newest version is
    // stored as the next one.
    EXPECT_EQ(put(1000, 0, "first").body["version"], 1);
    EXPECT_EQ(put(3000, 1, "phone").body["version"], 2);
    // The slot is at version 2 and this commit was made on 1, so the play times decide: 2000 ms
    // against the phone's 3000 loses, and the 409 brings back the save that was kept.
    const Reply lost = put(2000, 1, "tablet"); // opened before the phone's commit
    EXPECT_EQ(lost.status, 409);
    EXPECT_EQ(lost.body["description"], "phone");
    // The base is as old as the tablet's, but 4000 ms beat 3000: the save is stored, and the
    // answer still tells that there was a conflict.
    const Reply won = put(4000, 1, "laptop");
    EXPECT_EQ(won.status, 200);
    EXPECT_EQ(won.body["conflict"], true);
    EXPECT_EQ(send("GET", "/v1/saved-games/main", "", key).body["description"], "laptop");
    // Slots belong to an account: another one finds nothing under the same name.
    EXPECT_EQ(send("GET", "/v1/saved-games/main", "", newAccount()).status, 404);
}

} // namespace
