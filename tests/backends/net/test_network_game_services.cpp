/*
 * Runs the network game services against a server kept in memory and checks what they send, keep,
 * show and log. A test opens services from the fixture, signs in, makes its calls and settles,
 * which polls until no request is out; requests reach serve through the fake transport. Services
 * opened by the fixture share its store, clock and server, so a reset followed by another open
 * plays a restart. Their clock moves only when a test adds to it, which puts retries and timeouts
 * under the test's control. Tests change the server's state without its mutex, so they do it while
 * no request is out.
 */
#include "net/network_game_services.h"

#include "backends/net/fake_service_server.h"
#include "core/log.h"
#include "net/service_encoding.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/platform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Json = nlohmann::json;
using sky::HttpRequest;
using sky::HttpResponse;
using sky::ServiceScreen;
using sky::ServiceStatus;
using ::testing::HasSubstr;
using ::testing::Not;

HttpResponse reply(int status, const Json& body) {
    HttpResponse response;
    response.status = status;
    response.body = body.dump();
    return response;
}

// Errors share one body shape, a code and a message; several tests look for that message in the
// captured log.
HttpResponse refusal(int status, const std::string& code, const std::string& message) {
    return reply(status, {{"error", code}, {"message", message}});
}

// What the tests' server keeps: accounts by key, and the scores by account and round, each
// stored once.
struct ServerState {
    std::mutex mutex;
    bool down = false;
    std::optional<HttpResponse> scoreAnswer;    // instead of storing, when set
    std::map<std::string, std::string> names;   // by device key
    std::map<std::string, std::int64_t> scores; // by key + round id
    std::map<std::string, std::string> savedGame;
};

// Runs on the thread that sends the request, and holds the state's mutex throughout. Account
// creation is the one route open to an unknown key; everything after it needs a bearer found in
// names.
HttpResponse serve(ServerState& state, const HttpRequest& request) {
    const std::lock_guard lock(state.mutex);
    if (state.down) {
        // A failure text with no status set stands for a connection that never came about, unlike
        // a refusal, which is an answer with an HTTP status.
        HttpResponse none;
        none.failure = "Connection";
        return none;
    }
    // With exceptions turned off, an empty or broken body gives a discarded value instead of
    // throwing on the worker's thread. Only routes that expect a body index into it.
    const Json body = Json::parse(request.body, nullptr, false);
    if (request.method == "POST" && request.path == "/v1/accounts") {
        const std::string key = body["device_key"];
        // emplace leaves an existing account alone, so its name survives a second sign-in. A key
        // beginning ab12cd gets the name "Player ab12cd" and status 201 the first time, then 200
        // with whatever name is stored.
        const bool created = state.names.emplace(key, "Player " + key.substr(0, 6)).second;
        return reply(created ? 201 : 200,
                     {{"account_id", key.substr(0, 32)}, {"display_name", state.names[key]}});
    }
    // Clearing names is therefore enough to play a server that lost its accounts: the next request
    // with the old key gets 401.
    if (!state.names.contains(request.bearer)) {
        return refusal(401, "unauthorized", "no account has this key");
    }
    if (request.method == "PUT" && request.path == "/v1/accounts/me") {
        state.names[request.bearer] = body["display_name"];
        return reply(200, {{"account_id", "a"}, {"display_name", body["display_name"]}});
    }
    if (request.method == "POST" && request.path == "/v1/scores") {
        // Placed after the account check, so a canned answer is given to signed-in players only
        // and leaves sign-in itself untouched.
        if (state.scoreAnswer) {
            return *state.scoreAnswer;
        }
        // The map key joins device key and round id. A repeat of the same round finds its key
        // taken, stores nothing and gets 200 in place of 201, which is how a resent score is told
        // from a new one.
        const bool stored =
            state.scores
                .emplace(request.bearer + body["round_id"].get<std::string>(), body["score"])
                .second;
        return reply(stored ? 201 : 200,
                     {{"round_id", body["round_id"]}, {"score", body["score"]}, {"rank", 1}});
    }
    if (request.method == "POST" && request.path == "/v1/achievements") {
        return reply(200, {{"id", body["id"]}, {"progress", body["progress"]}});
    }
    return refusal(404, "not_found", "no such route");
}

class NetworkGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::setLogCapture(true);
        sky::clearCapturedLog();
        // Tests that need more routes install their own answer and fall back to serve for the
        // rest.
        server->answerWith([this](const HttpRequest& request) { return serve(state, request); });
    }
    void TearDown() override { sky::setLogCapture(false); }

    // Passing false makes sign-in wait for the player's answer on a screen. Each call builds a new
    // transport onto the same server, so the record of requests runs on across restarts within a
    // test. The options' clock reads the fixture's member, so the services must not outlive the
    // fixture.
    std::unique_ptr<sky::NetworkGameServices> open(bool acceptAtOnce = true) {
        sky::NetworkGameServicesOptions options;
        options.url = "http://127.0.0.1:8427";
        options.playerName = "ana";
        options.acceptSignInAtOnce = acceptAtOnce;
        options.clock = [this] { return clock; };
        return std::make_unique<sky::NetworkGameServices>(
            std::move(options), catalog, store,
            std::make_unique<skytest::FakeServiceServer::Transport>(server));
    }

    // Polls, as frames do, until every request sent has been answered and handled.
    static void settle(sky::NetworkGameServices& services) {
        // The bound turns a stuck worker into a failure instead of a hang. A submission waiting
        // for its retry time is not a request in flight, so this returns with the submission still
        // kept; tests then move the clock and settle again. FAIL leaves only this helper, not the
        // test that called it.
        for (int i = 0; i < 1'000'000; ++i) {
            services.poll();
            if (!services.awaitingServer()) {
                services.poll();
                return;
            }
            std::this_thread::yield();
        }
        FAIL() << "the worker never answered";
    }

    void signIn(sky::NetworkGameServices& services) {
        // Optional, so that a callback that never ran differs from one that reported false.
        std::optional<bool> done;
        services.signIn([&](bool success) { done = success; });
        settle(services);
        ASSERT_EQ(done, true);
    }

    // A round's score, reported at its game over and then proven by its replay.
    std::optional<ServiceStatus> postRound(sky::NetworkGameServices& services, std::int64_t score,
                                           const std::vector<std::uint8_t>& file,
                                           const char* board = "leaderboard_normal_mode__1") {
        // Stays empty when no answer came by the end of settle, as for a score that is kept to be
        // sent again.
        std::optional<ServiceStatus> status;
        services.reportScore(score, catalog.leaderboardId(board),
                             [&](ServiceStatus s) { status = s; });
        // The replay is matched to the report by its score, so both calls must carry the same
        // number.
        services.attachReplay(score, file);
        settle(services);
        return status;
    }

    std::vector<HttpRequest> scorePosts() const { return server->requestsTo("POST", "/v1/scores"); }

    // Shared with each transport, so the requests can still be read after the services are gone.
    std::shared_ptr<skytest::FakeServiceServer> server =
        std::make_shared<skytest::FakeServiceServer>();
    ServerState state;
    // Outlives the services opened on it and so plays the device's storage: the device key, the
    // sign-in and unsent scores are looked for here after a restart.
    sky::MemoryKeyValueStore store;
    sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
    // In seconds. It starts at 100 and stands still unless a test adds to it, however long the
    // test really takes.
    double clock = 100.0;
    const std::vector<std::uint8_t> replay{'S', 'K', 'Y', 0, 1, 2, 250, 251};
};

TEST_F(NetworkGameServicesTest, TheDeviceKeyIsMadeOnceKeptInTheStoreAndNeverLogged) {
    auto services = open();
    // Read before any sign-in or poll, so the key must be made while the services are being
    // constructed. It is 64 lowercase hexadecimal digits.
    const std::string key = store.getString(sky::NetworkGameServices::kDeviceKeyKey);
    ASSERT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    signIn(*services);
    postRound(*services, 12, replay);
    services.reset();
    services = open();
    EXPECT_EQ(store.getString(sky::NetworkGameServices::kDeviceKeyKey), key) << "the same account";

    // The key travels in the body when the account is made and as the bearer on the other
    // requests. Each request from both runs is checked, so a key changed by the restart would show
    // here too.
    for (const HttpRequest& request : server->requests()) {
        if (request.path == "/v1/accounts") {
            EXPECT_EQ(Json::parse(request.body)["device_key"], key);
        } else {
            EXPECT_EQ(request.bearer, key) << request.path;
        }
    }
    EXPECT_THAT(std::string(sky::capturedLog()), Not(HasSubstr(key)));

    sky::MemoryKeyValueStore other;
    // Default options are enough, since the key is made without any request being sent. Only the
    // store differs from the first services, so a differing key shows that it does not derive from
    // anything they share.
    sky::NetworkGameServices second(
        {}, catalog, other, std::make_unique<skytest::FakeServiceServer::Transport>(server));
    EXPECT_NE(other.getString(sky::NetworkGameServices::kDeviceKeyKey), key)
        << "another device, another key";
}

TEST_F(NetworkGameServicesTest, AStoredKeyTheGameCannotHaveMadeIsReplaced) {
    store.setString(sky::NetworkGameServices::kDeviceKeyKey, "not a key");
    // The temporary services live just for this statement. Constructing them must replace the key
    // and leave a log line that names the store entry.
    open();
    EXPECT_EQ(store.getString(sky::NetworkGameServices::kDeviceKeyKey).size(), 64u);
    EXPECT_THAT(std::string(sky::capturedLog()),
                HasSubstr(sky::NetworkGameServices::kDeviceKeyKey));
}

TEST_F(NetworkGameServicesTest, SignInMakesTheAccountNamesItAndIsRemembered) {
    auto services = open();
    EXPECT_FALSE(services->isSignedIn());
    signIn(*services);
    EXPECT_TRUE(services->isSignedIn());
    // The server first calls the account "Player" and six digits, and answers 201. That tells the
    // client the account is new, so it follows with a PUT of the player's name.
    const auto renames = server->requestsTo("PUT", "/v1/accounts/me");
    ASSERT_EQ(renames.size(), 1u) << "a new account takes the player's name";
    EXPECT_EQ(Json::parse(renames[0].body)["display_name"], "ana");
    services.reset();

    for (auto& [key, name] : state.names) {
        name = "Ana B"; // renamed elsewhere
    }
    services = open();
    EXPECT_TRUE(services->isSignedIn()) << "a new start, even offline, is still signed in";
    // The account exists now, so serve answers 200 with the stored name. A second rename would put
    // "ana" back on the server, and the check below would then not find "Ana B".
    signIn(*services);
    EXPECT_EQ(store.getString(sky::NetworkGameServices::kDisplayNameKey), "Ana B")
        << "the name the server shows now";
    services->signOut();
    services.reset();
    // Signing out must reach the store, or this new start would count as signed in.
    EXPECT_FALSE(open()->isSignedIn());
}

TEST_F(NetworkGameServicesTest, TheSignInScreenAsksFirstAndACancelSendsNothing) {
    // The cancelled pass has to come first: the server's record spans both passes, and the second
    // also expects it empty before the player answers. A cancel must likewise leave nothing in the
    // store that signs the player in.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        auto services = open(false);
        std::optional<bool> done;
        services->signIn([&](bool success) { done = success; });
        ASSERT_EQ(services->screen().kind, ServiceScreen::Kind::SignIn);
        EXPECT_EQ(services->screen().labels.prompt, "Sign in as ana?");
        // Settling with the question still open shows that the prompt alone sends nothing and does
        // not call back.
        settle(*services);
        EXPECT_FALSE(done) << "the player has not answered";
        EXPECT_TRUE(server->requests().empty());
        services->answerScreen(accept);
        settle(*services);
        EXPECT_EQ(done, accept);
        EXPECT_EQ(server->requestsTo("POST", "/v1/accounts").size(), accept ? 1u : 0u);
    }
}

TEST_F(NetworkGameServicesTest, AnUnreachableServerFailsAFirstSignIn) {
    state.down = true;
    auto services = open();
    std::optional<bool> done;
    services->signIn([&](bool success) { done = success; });
    // The clock has not moved, so false comes from the failed request and not from a timeout.
    // Unlike a score, a first sign-in is not held back for later: the game hears at once that it
    // failed.
    settle(*services);
    EXPECT_EQ(done, false);
    EXPECT_FALSE(services->isSignedIn());
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("cannot sign in"));
}

TEST_F(NetworkGameServicesTest, AScoreGoesWithItsReplayUnderARoundIdStableForItsBoard) {
    auto services = open();
    signIn(*services);
    // The round id must depend on the board as well as the round. These two reports share score
    // and replay and differ only in board, yet the ids must differ, or the server would take the
    // second entry for a repeat of the first.
    EXPECT_EQ(postRound(*services, 42, replay), ServiceStatus::Success);
    // A daily round goes to two boards: two entries, each with its own id.
    EXPECT_EQ(postRound(*services, 42, replay, "leaderboard_daily_play__1"),
              ServiceStatus::Success);

    const auto posts = scorePosts();
    ASSERT_EQ(posts.size(), 2u);
    const Json first = Json::parse(posts[0].body);
    EXPECT_EQ(first["score"], 42);
    EXPECT_EQ(first["leaderboard"], catalog.leaderboardId("leaderboard_normal_mode__1"));
    EXPECT_EQ(sky::base64Decode(first["replay"].get<std::string>()), replay);
    const std::string roundId = first["round_id"];
    EXPECT_EQ(roundId.size(), 64u);
    EXPECT_NE(Json::parse(posts[1].body)["round_id"], roundId);
    EXPECT_EQ(services->waitingSubmissions(), 0u);

    // The same round again (a retry whose answer was lost) has the same id.
    EXPECT_EQ(postRound(*services, 42, replay), ServiceStatus::Success);
    EXPECT_EQ(Json::parse(scorePosts().back().body)["round_id"], roundId);
    // Three posts went out, but the third carries the first one's id, so serve finds the entry
    // taken and the count stays at 2.
    EXPECT_EQ(state.scores.size(), 2u) << "stored once";
}

TEST_F(NetworkGameServicesTest, ReportsAnswerWithoutTheServerWhenTheyCannotGo) {
    auto services = open();
    std::optional<ServiceStatus> unsigned_;
    services->reportScore(5, catalog.leaderboardId("leaderboard_normal_mode__1"),
                          [&](ServiceStatus s) { unsigned_ = s; });
    // Signing in after the refused report shows that it was not put aside: no score post may
    // follow. The statuses are read after settling, so callbacks may run at once or on a later
    // poll.
    signIn(*services);
    std::optional<ServiceStatus> unknown;
    services->reportScore(5, "skylorn.board.nowhere", [&](ServiceStatus s) { unknown = s; });
    std::optional<ServiceStatus> unknownAchievement;
    services->reportAchievement("skylorn.achievement.nowhere", 100.0,
                                [&](ServiceStatus s) { unknownAchievement = s; });
    settle(*services);
    EXPECT_EQ(unsigned_, ServiceStatus::NotSignedIn);
    EXPECT_EQ(unknown, ServiceStatus::UnknownId);
    EXPECT_EQ(unknownAchievement, ServiceStatus::UnknownId);
    EXPECT_TRUE(scorePosts().empty());
    EXPECT_TRUE(server->requestsTo("POST", "/v1/achievements").empty());
}

TEST_F(NetworkGameServicesTest, AScoreWithoutItsReplayIsNotPosted) {
    auto services = open();
    signIn(*services);
    std::optional<ServiceStatus> status;
    services->reportScore(9, catalog.leaderboardId("leaderboard_normal_mode__1"),
                          [&](ServiceStatus s) { status = s; });
    // A replay for score 10 must not be paired with the report of 9, so the report goes on
    // waiting.
    services->attachReplay(10, replay); // another round's
    settle(*services);
    EXPECT_FALSE(status);
    // From 100 to 111 seconds, which is past the time a report waits for its answer. The game gets
    // TimedOut and nothing is posted, as the score has no replay to prove it.
    clock += 11.0;
    settle(*services);
    EXPECT_EQ(status, ServiceStatus::TimedOut);
    EXPECT_TRUE(scorePosts().empty());
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("without its round's replay"));
}

TEST_F(NetworkGameServicesTest, TheServersAnswerDecidesWhetherTheScoreIsKeptToSendAgain) {
    struct Case {
        const char* name;
        HttpResponse answer;
        std::optional<ServiceStatus> status; // none: still waiting
        std::size_t kept;
        const char* logged;
    };
    HttpResponse unreachable;
    unreachable.failure = "Connection";
    HttpResponse limited = refusal(429, "rate_limited", "slow down");
    limited.retryAfterSeconds = 3;
    // Acceptance and the refusals 400, 404 and 422 are final and leave nothing kept. No
    // connection, 500 and 429 may pass, so the score is kept and the callback has not yet run. An
    // empty logged text matches any log, so those rows make no demand on it.
    const Case cases[] = {
        {"stored", reply(201, {{"round_id", "x"}, {"score", 42}, {"rank", 1}}),
         ServiceStatus::Success, 0, ""},
        {"stored before", reply(200, {{"round_id", "x"}, {"score", 42}, {"rank", 1}}),
         ServiceStatus::Success, 0, ""},
        {"forged", refusal(422, "rejected", "the round played again ends with 7, not 42"),
         ServiceStatus::NotAvailable, 0,
         "refused the score 42 on skylorn.board.normal.1: the "
         "round played again ends with 7, not 42"},
        {"malformed", refusal(400, "malformed", "score out of bounds"), ServiceStatus::NotAvailable,
         0, "score out of bounds"},
        {"unknown board", refusal(404, "not_found", "no such leaderboard"),
         ServiceStatus::UnknownId, 0, "no such leaderboard"},
        {"unreachable", unreachable, std::nullopt, 1, "cannot be reached (Connection)"},
        {"failing", refusal(500, "internal", "the store failed"), std::nullopt, 1,
         "cannot be reached (status 500)"},
        {"rate limited", limited, std::nullopt, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sky::clearCapturedLog();
        // Also wipes the device key, so each case starts with a new account and without the score
        // kept by the case before.
        store.deleteAll();
        state.scoreAnswer = c.answer;
        auto services = open();
        signIn(*services);
        EXPECT_EQ(postRound(*services, 42, replay), c.status);
        EXPECT_EQ(services->waitingSubmissions(), c.kept);
        EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr(c.logged));
        if (c.kept) {
            // Eleven seconds is past the 3 that the rate-limited answer asks for. The canned
            // answer has not changed, so another try cannot succeed and the score must still be
            // there.
            clock += 11.0;
            settle(*services); // the game stops waiting; the score does not go
            EXPECT_EQ(services->waitingSubmissions(), 1u);
        }
    }
}

TEST_F(NetworkGameServicesTest, AScoreKeptOfflineGoesOnceWhenTheServerIsBackEvenAfterARestart) {
    auto services = open();
    signIn(*services);
    state.down = true;
    EXPECT_EQ(postRound(*services, 42, replay), std::nullopt);
    clock += 11.0;
    settle(*services);
    EXPECT_EQ(services->waitingSubmissions(), 1u);
    services.reset(); // the game is closed while the server is away
    // The server records a request before answering it, so tries made while it was down count too.
    // The later checks therefore compare with this number and not with zero.
    const std::size_t triedBefore = scorePosts().size();

    services = open();
    EXPECT_EQ(services->waitingSubmissions(), 1u) << "the store kept it";
    // Settled while the server is still down, so whatever the new start sends fails first. After
    // the server returns, the unchanged clock must still hold the score back.
    settle(*services);
    state.down = false;
    settle(*services);
    EXPECT_EQ(scorePosts().size(), triedBefore) << "not before its wait is out";
    // Five seconds is enough for the wait to run out. The one further post is stored, and the
    // queue empties.
    clock += 5.0;
    settle(*services);
    EXPECT_EQ(services->waitingSubmissions(), 0u);
    EXPECT_EQ(scorePosts().size(), triedBefore + 1);
    EXPECT_EQ(state.scores.size(), 1u);
    // A long wait and another restart would each bring out a score left in the queue or in the
    // store.
    clock += 100.0;
    settle(*services);
    services.reset();
    // The temporary services last until the end of the full statement, so settle works on a live
    // object.
    settle(*open());
    EXPECT_EQ(scorePosts().size(), triedBefore + 1) << "acknowledged, it never goes again";
    EXPECT_THAT(std::string(sky::capturedLog()), HasSubstr("answer again"));
}

TEST_F(NetworkGameServicesTest, AServerThatLostTheAccountHasItMadeAgainBeforeTheScore) {
    auto services = open();
    signIn(*services);
    // The score now meets a 401. The client has to post the account again with the same key and
    // then repeat the score, all within one settle and with the clock standing still. Two account
    // posts result: the sign-in's and this one.
    state.names.clear();
    EXPECT_EQ(postRound(*services, 42, replay), ServiceStatus::Success);
    EXPECT_EQ(services->waitingSubmissions(), 0u);
    EXPECT_EQ(state.scores.size(), 1u);
    EXPECT_EQ(server->requestsTo("POST", "/v1/accounts").size(), 2u);
}

TEST_F(NetworkGameServicesTest, WaitingForTheServerNeverHoldsUpAPoll) {
    auto services = open();
    signIn(*services);
    // Only after sign-in has settled, or the sign-in's own request would be held and never finish.
    server->hold();
    std::optional<ServiceStatus> status;
    services->reportScore(42, catalog.leaderboardId("leaderboard_normal_mode__1"),
                          [&](ServiceStatus s) { status = s; });
    services->attachReplay(42, replay);
    for (int frame = 0; frame < 100; ++frame) {
        services->poll(); // returns although the request is held
    }
    EXPECT_FALSE(status);
    clock += 11.0;
    // A single poll instead of settle, which would run to its bound and fail because the held
    // request is still out.
    services->poll();
    EXPECT_EQ(status, ServiceStatus::TimedOut) << "answered once its time is out";
    server->release();
    // The late answer has two effects to keep apart: it takes the score off the queue, but must
    // not run the callback again with Success.
    settle(*services);
    EXPECT_EQ(status, ServiceStatus::TimedOut) << "a late answer is not a second one";
    EXPECT_EQ(services->waitingSubmissions(), 0u) << "but the score did arrive";
}

TEST_F(NetworkGameServicesTest, AnAchievementIsKeptUntilTheServerHasIt) {
    auto services = open();
    signIn(*services);
    state.down = true;
    std::optional<ServiceStatus> status;
    const std::string id = catalog.achievementId("achievement_ill_be_back");
    services->reportAchievement(id, 100.0, [&](ServiceStatus s) { status = s; });
    settle(*services);
    EXPECT_EQ(services->waitingSubmissions(), 1u);
    state.down = false;
    // Long enough for the next try, yet short of the time after which a report is answered with
    // TimedOut, so the callback still gets the server's own Success.
    clock += 5.0;
    settle(*services);
    EXPECT_EQ(status, ServiceStatus::Success);
    const auto posts = server->requestsTo("POST", "/v1/achievements");
    ASSERT_FALSE(posts.empty());
    // The last post is the one that got through; the failed tries before it are in the record as
    // well.
    EXPECT_EQ(Json::parse(posts.back().body), (Json{{"id", id}, {"progress", 100.0}}));
}

TEST_F(NetworkGameServicesTest, TheLeaderboardScreenShowsTheServersRowsAndTheOwnBest) {
    const std::string board = catalog.leaderboardId("leaderboard_normal_mode__2");
    // The query is part of the path and compared as written. Only one board gets rows, the ten
    // best and then the player's own row; requests for the others fall through to serve, which has
    // no such route and refuses them with 404.
    server->answerWith([this, board](const HttpRequest& request) {
        if (request.path == "/v1/leaderboards/" + board + "?top=10") {
            return reply(200,
                         {{"leaderboard", board},
                          {"day", ""},
                          {"rows",
                           {{{"rank", 1}, {"display_name", "bea"}, {"score", 90}, {"me", false}},
                            {{"rank", 2}, {"display_name", "ana"}, {"score", 40}, {"me", true}}}}});
        }
        if (request.path == "/v1/leaderboards/" + board + "/around-me?span=0") {
            return reply(
                200,
                {{"rows", {{{"rank", 2}, {"display_name", "ana"}, {"score", 40}, {"me", true}}}}});
        }
        return serve(state, request);
    });
    auto services = open();
    services->showLeaderboards();
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None) << "signed out: no screen";
    signIn(*services);
    services->showLeaderboards();
    ASSERT_EQ(services->screen().kind, ServiceScreen::Kind::Leaderboards);
    // Remembered before any rows arrive. The game redraws when the version changes, so filling in
    // the rows must change it.
    const std::uint64_t opened = services->screen().version;
    settle(*services);
    const ServiceScreen& screen = services->screen();
    EXPECT_NE(screen.version, opened) << "the game draws the rows that came";
    ASSERT_EQ(screen.boards.size(), catalog.leaderboards().size());
    // Boards stand in the catalog's order, and index 1 is the board answered above. Board 0 got
    // only a refusal and must stay empty, which shows that rows do not land on the wrong board.
    const ServiceScreen::Board& shown = screen.boards[1];
    ASSERT_EQ(shown.top.size(), 2u);
    EXPECT_EQ(shown.top[0].player, "bea");
    EXPECT_EQ(shown.top[0].score, 90);
    EXPECT_EQ(shown.top[1].player, "ana");
    EXPECT_EQ(shown.best, 40);
    EXPECT_EQ(shown.todayBest, std::nullopt) << "a normal board has no day";
    EXPECT_TRUE(screen.boards[0].top.empty());

    services->answerScreen(false);
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::None);
}

TEST_F(NetworkGameServicesTest, BoardsOutOfReachSayNotThatTheyAreEmpty) {
    auto services = open();
    signIn(*services);
    services->setLanguage("FRA");
    state.down = true;
    services->showLeaderboards();
    // While the answers are out the label still says there are no scores yet. Once the requests
    // fail it must change, or a player would take a lost connection for an empty board.
    EXPECT_EQ(services->screen().labels.noScores, "Aucun score pour l'instant");
    settle(*services);
    EXPECT_EQ(services->screen().labels.noScores, "Services de jeu injoignables");
}

TEST_F(NetworkGameServicesTest, RowsOfAScreenClosedMeanwhileAreNotShown) {
    auto services = open();
    signIn(*services);
    // Held so that the leaderboard requests are surely unanswered when their screen closes and
    // another opens. On release their answers meet the achievements screen, which must neither be
    // replaced nor gain boards.
    server->hold();
    services->showLeaderboards();
    services->answerScreen(false);
    services->showAchievements();
    server->release();
    settle(*services);
    EXPECT_EQ(services->screen().kind, ServiceScreen::Kind::Achievements);
    EXPECT_TRUE(services->screen().boards.empty());
}

TEST_F(NetworkGameServicesTest, TheAchievementsScreenShowsProgressAndUnlockDates) {
    const std::string unlocked = catalog.achievementId("achievement_ill_be_back");
    // The method is checked too, since a POST to this path reports progress and belongs to serve.
    // In the braces, a list of pairs that start with a string becomes a JSON object, and any other
    // list an array.
    server->answerWith([this, unlocked](const HttpRequest& request) {
        if (request.method == "GET" && request.path == "/v1/achievements") {
            return reply(
                200,
                {{"achievements",
                  {{{"id", unlocked}, {"progress", 100}, {"unlocked_at", "2027-01-03T11:20:00Z"}},
                   {{"id", "skylorn.achievement.gone"},
                    {"progress", 50},
                    {"unlocked_at", nullptr}}}}});
        }
        return serve(state, request);
    });
    auto services = open();
    signIn(*services);
    services->showAchievements();
    settle(*services);
    const auto& shown = services->screen().achievements;
    // The screen follows the catalog and not the answer: the id the catalog lacks is dropped, and
    // achievements the server did not mention appear as locked.
    ASSERT_EQ(shown.size(), catalog.achievements().size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(catalog.achievements()[i].id);
        if (catalog.achievements()[i].id == unlocked) {
            EXPECT_EQ(shown[i].progress, 100.0);
            // Only the day is kept, the part of the server's timestamp before the T.
            EXPECT_EQ(shown[i].unlockedDate, "2027-01-03");
            EXPECT_EQ(shown[i].status, "Unlocked 2027-01-03");
        } else {
            EXPECT_EQ(shown[i].status, "Locked");
        }
    }
}

TEST_F(NetworkGameServicesTest, TheSavedGameCommitsFromTheVersionItReadAndTakesTheWinner) {
    // Filled on the worker's thread, so it is read only after settling.
    std::vector<Json> puts;
    server->answerWith([this, &puts](const HttpRequest& request) {
        const std::string path = "/v1/saved-games/progress";
        // No saved game yet is not an error to the caller: opening succeeds and the first read
        // gives no bytes.
        if (request.path == path && request.method == "GET") {
            return refusal(404, "not_found", "no saved game");
        }
        if (request.path == path && request.method == "PUT") {
            puts.push_back(Json::parse(request.body));
            // The first PUT is accepted and becomes version 1. Any later one meets a conflict with
            // version 5, whose 900000 ms of play outdo the 40000 ms this device sends.
            if (puts.size() == 1) {
                return reply(200, {{"data", puts.back()["data"]},
                                   {"description", "d"},
                                   {"played_ms", puts.back()["played_ms"]},
                                   {"version", 1},
                                   {"conflict", false}});
            }
            // Another device played longer meanwhile: its copy stays.
            return reply(409, {{"error", "conflict"},
                               {"message", "the stored copy was played longer"},
                               {"data", sky::base64Encode(std::vector<std::uint8_t>{'t', 'h'})},
                               {"description", "theirs"},
                               {"played_ms", 900000},
                               {"version", 5}});
        }
        return serve(state, request);
    });
    auto services = open();
    signIn(*services);
    std::optional<int> handle;
    services->openSavedGame("progress", [&](ServiceStatus s, int h) {
        EXPECT_EQ(s, ServiceStatus::Success);
        handle = h;
    });
    settle(*services);
    ASSERT_TRUE(handle);
    std::optional<std::vector<std::uint8_t>> read;
    services->readSavedGame(*handle, [&](ServiceStatus s, std::vector<std::uint8_t> bytes) {
        EXPECT_EQ(s, ServiceStatus::Success);
        read = bytes;
    });
    settle(*services);
    EXPECT_EQ(read, std::vector<std::uint8_t>()) << "nothing saved yet";

    const std::vector<std::uint8_t> mine{'m', 'e'};
    // Play time is counted on the clock from the opening of the saved game: 100 to 130 seconds
    // gives 30000 ms.
    clock += 30.0;
    std::vector<ServiceStatus> commits;
    services->commitSavedGame(*handle, "mine", mine,
                              [&](ServiceStatus s) { commits.push_back(s); });
    settle(*services);
    // Ten seconds more gives 40000 ms, so the time adds up over commits and does not start again
    // after the first.
    clock += 10.0;
    services->commitSavedGame(*handle, "mine", mine,
                              [&](ServiceStatus s) { commits.push_back(s); });
    settle(*services);
    // The lost conflict also counts as Success: it was settled by taking the server's copy, and
    // the caller learns of that by reading again.
    EXPECT_EQ(commits,
              (std::vector<ServiceStatus>{ServiceStatus::Success, ServiceStatus::Success}));
    ASSERT_EQ(puts.size(), 2u);
    // Base version 0 means that nothing was stored when the game was opened. The second commit
    // builds on 1, the version the first answer gave.
    EXPECT_EQ(puts[0]["base_version"], 0);
    EXPECT_EQ(puts[0]["played_ms"], 30000);
    EXPECT_EQ(sky::base64Decode(puts[0]["data"].get<std::string>()), mine);
    EXPECT_EQ(puts[1]["base_version"], 1);
    EXPECT_EQ(puts[1]["played_ms"], 40000);

    read.reset();
    // The same handle now reads the bytes that came with the 409 answer, not the ones this device
    // committed.
    services->readSavedGame(*handle,
                            [&](ServiceStatus, std::vector<std::uint8_t> bytes) { read = bytes; });
    settle(*services);
    EXPECT_EQ(read, (std::vector<std::uint8_t>{'t', 'h'})) << "the copy that won";
}

} // namespace
