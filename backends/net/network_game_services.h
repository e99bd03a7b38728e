#pragma once

#include "net/http_transport.h"
#include "net/service_outbox.h"
#include "net/service_worker.h"
#include "platform/game_services.h"
#include "platform/service_catalog.h"
#include "platform/service_requests.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sky {

class KeyValueStore;

struct NetworkGameServicesOptions {
    std::string url;                     // the server's address, for the messages
    std::string playerName;              // the name a new account takes
    bool acceptSignInAtOnce = false;     // headless runs have nobody to ask
    double timeoutSeconds = 10.0;        // for the answer to a request
    double signInTimeoutSeconds = 120.0; // for the player's answer on the sign-in screen
    double retrySeconds = 5.0;           // after the server could not be reached; doubles
    double longestRetrySeconds = 60.0;
    ServiceRequests::Clock clock = steadySeconds;
};

// The game services of an account on a game-services server, over HTTP(S). The account is
// the device's: a random key made on first start and kept in the player's store, sent with
// every call and never shown. Requests go out on a worker thread and are answered from
// poll(), or as timed out after their time.
//
// Scores and achievements are kept in the store until the server acknowledges them, so a
// round played offline, or a game closed before the server answered, posts its score once
// the server can be reached, at most once (the server knows a round again by its id). A
// score goes with its round's replay, which the server plays again to prove it; one it
// refuses is said on stderr with the server's reason and not sent again. The close waits a
// few seconds at most for what is waiting to go.
class NetworkGameServices : public GameServices {
public:
    static constexpr const char* kDeviceKeyKey = "servicesDeviceKey";
    static constexpr const char* kSignedInKey = "servicesSignedIn";
    static constexpr const char* kDisplayNameKey = "servicesDisplayName";
    static constexpr std::chrono::seconds kCloseWait{3}; // for what waits to go at the close

    NetworkGameServices(NetworkGameServicesOptions options, ServiceCatalog catalog,
                        KeyValueStore& store, std::unique_ptr<HttpTransport> transport);
    ~NetworkGameServices() override;
    NetworkGameServices(const NetworkGameServices&) = delete;
    NetworkGameServices& operator=(const NetworkGameServices&) = delete;

    void initialise(const GameServicesConfig& config) override;
    bool isSignedIn() const override { return m_signedIn; }
    void signIn(SignedIn done) override;
    void signOut() override;

    void reportScore(std::int64_t score, std::string_view leaderboard, Done done) override;
    void attachReplay(std::int64_t score, std::vector<std::uint8_t> replay) override;
    void reportAchievement(std::string_view achievement, double progress, Done done) override;
    void showLeaderboards() override;
    void showAchievements() override;

    void setLanguage(std::string_view language) override { m_language = language; }
    const ServiceScreen& screen() const override { return m_screen; }
    void answerScreen(bool accept) override;

    void openSavedGame(std::string_view name, Opened done) override;
    void readSavedGame(int savedGame, Read done) override;
    void commitSavedGame(int savedGame, std::string_view description,
                         std::vector<std::uint8_t> bytes, Done done) override;

    void poll() override;

    std::size_t waitingSubmissions() const { return m_outbox.waiting().size(); }
    bool awaitingServer() const { return !m_handlers.empty(); } // requests sent, not answered

private:
    using Handler = std::function<void(const HttpResponse&)>;
    using Reply = std::shared_ptr<std::optional<HttpResponse>>;
    // A score or an achievement the game reported, until the server has settled it.
    struct Report {
        bool isScore = false;
        std::int64_t score = 0;
        std::string board;
        std::string key; // its submission's; empty while a score waits for its replay
        std::optional<ServiceStatus> settled;
    };
    struct OpenGame {
        std::string name;
        std::int64_t version = 0;
        double playedBefore = 0.0; // seconds, as the server had it
        double openedAt = 0.0;     // clock()
        std::vector<std::uint8_t> data;
    };

    void takeAnswers(); // and runs their handlers
    void call(HttpRequest request, Handler handler);
    Reply callForReply(HttpRequest request);
    HttpRequest accountRequest() const;
    HttpRequest authorised(std::string method, std::string path, std::string body = {}) const;
    void later(double timeout, ServiceRequests::Attempt attempt, ServiceRequests::Expire expire);
    void answerLater(ServiceStatus status, Done done);
    bool tookAccount(const HttpResponse& response);
    void nameNewAccount();

    void queueReport(Report report, Done done);
    bool reportSettled(std::uint64_t ticket, const Done& done);
    void reportExpired(std::uint64_t ticket, const Done& done);
    void settle(const std::string& key, ServiceStatus status);
    void flush();
    void flushed(const ServiceOutbox::Submission& submission, const HttpResponse& response);
    void unreachable(const HttpResponse& response);
    void reachable();

    void show(ServiceScreen::Kind kind);
    void hide();
    bool stillShown(std::uint64_t opened) const;
    void endSignInScreen();
    std::string screenText(std::string_view key) const;
    void fillBoard(std::size_t board, std::uint64_t version, const HttpResponse& response);
    void fillOwnBest(std::size_t board, std::uint64_t version, const HttpResponse& response);
    void fillAchievements(std::uint64_t version, const HttpResponse& response);
    OpenGame* openGame(int savedGame);

    NetworkGameServicesOptions m_options;
    ServiceCatalog m_catalog;
    KeyValueStore& m_store;
    std::string m_deviceKey; // secret: sent to the server alone, never logged or shown
    ServiceOutbox m_outbox;
    ServiceRequests m_requests;
    std::map<std::uint64_t, Handler> m_handlers;  // by ticket, until the worker answers
    std::map<std::uint64_t, Report> m_reports;    // by ticket
    std::vector<ServiceWorker::Answer> m_answers; // kept to reuse its storage
    std::uint64_t m_lastTicket = 0;
    bool m_signedIn = false;
    bool m_askingSignIn = false;
    std::optional<bool> m_signInAnswer;
    bool m_accountChecked = false; // the server has answered for this key in this run
    bool m_flushing = false;       // a submission or the account check is on its way
    double m_nextFlush = 0.0;      // clock(); not before
    double m_retrySeconds;
    bool m_saidUnreachable = false;
    std::string m_language = "ENG";
    std::string m_displayName;
    ServiceScreen m_screen;
    std::uint64_t m_screenVersion = 0;
    std::uint64_t m_openedScreen = 0;  // the version the screen shown had when it opened
    std::vector<OpenGame> m_openGames; // a saved game's handle is its index + 1
    ServiceWorker m_worker;            // last: its thread goes before what its answers reach
};

} // namespace sky
