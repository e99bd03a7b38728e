/*
 * Turns the game's calls for sign-in, scores, achievements and saved games into HTTP requests and
 * answers them from poll(). call() hands a request to the worker under a ticket, and takeAnswers()
 * runs the handler kept for that ticket. Callbacks to the game wait in m_requests, whose attempts
 * look at a shared reply or a settled report until it is there or time runs out. Scores and
 * achievements travel through the stored outbox, which flush() empties, so they outlast a timeout.
 * Each opened screen has a number by which answers for a closed one are dropped.
 */
#include "net/network_game_services.h"

#include "core/log.h"
#include "net/service_encoding.h"
#include "platform/key_value_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace sky {

namespace {

constexpr std::size_t kDeviceKeyBytes = 32;
constexpr int kTopCount = 10;
constexpr std::size_t kDisplayNameLength = 24;
constexpr std::size_t kNameLength = 64;

using Json = nlohmann::json;

// Takes lower-case digits only, and the length counts characters, not bytes: a key of 32 bytes has
// to be 64 characters long.
bool isHex(std::string_view text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

// The server's rule for the names in its paths; anything else never reaches a URL.
bool isServiceName(std::string_view name) {
    // The size test comes first because all_of is true for an empty name. Slashes, spaces, '?' and
    // '%' fail, so a name stays one path segment and needs no escaping.
    return !name.empty() && name.size() <= kNameLength &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' ||
                      c == '-';
           });
}

// The system's user name as a display name the server takes, or empty when it has none.
std::string displayNameFrom(std::string_view name) {
    // Works byte by byte, so in the default C locale a letter outside ASCII is dropped whole:
    // "José" gives "Jos".
    std::string shown;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_' ||
            c == '.') {
            shown += c;
        }
    }
    // The cut comes before the trimming, because cutting at 24 can itself leave a space at the
    // end.
    if (shown.size() > kDisplayNameLength) {
        shown.resize(kDisplayNameLength);
    }
    while (!shown.empty() && shown.back() == ' ') {
        shown.pop_back();
    }
    // The first character has to be something other than a space. An empty string gives npos here,
    // so it fails the same test and comes back empty.
    return shown.find_first_not_of(' ') == 0 ? shown : std::string();
}

// The last argument turns exceptions off: a body that is not JSON gives a discarded value, which
// is not an object, so the readers below fall back to their defaults.
Json parsed(const HttpResponse& response) {
    return Json::parse(response.body, nullptr, false);
}

// The server's own line for a refusal, else its status.
std::string refusalReason(const HttpResponse& response) {
    const Json body = parsed(response);
    if (body.is_object() && body.contains("message") && body["message"].is_string()) {
        return body["message"].get<std::string>();
    }
    return "status " + std::to_string(response.status);
}

// Unlike refusalReason(), this leaves the body unread, since an answer from a failing server or a
// proxy need not be the service's JSON.
std::string whyUnreachable(const HttpResponse& response) {
    if (!response.reached()) {
        return response.failure.empty() ? "no answer" : response.failure;
    }
    return "status " + std::to_string(response.status);
}

// Worth sending again: the server was not reached, was busy or failed for a moment.
bool worthRetrying(const HttpResponse& response) {
    return !response.reached() || response.status == 429 || response.status >= 500;
}

// contains() has to come before the lookup, because operator[] on a const object may not be given
// a missing key. A missing key and a value of another type both read as empty.
std::string text(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_string()
               ? object[key].get<std::string>()
               : std::string();
}

// A number with a fraction, such as 12.5, is not an integer to the JSON library and reads as 0, as
// a missing key does.
std::int64_t integer(const Json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_number_integer()
               ? object[key].get<std::int64_t>()
               : 0;
}

// Returns a reference into the board passed in, so the caller keeps the parsed answer in a
// variable while it loops; a temporary would be gone before the first row. The static empty array
// gives the fallback something lasting to refer to.
const Json& rows(const Json& board) {
    static const Json none = Json::array();
    return board.is_object() && board.contains("rows") && board["rows"].is_array() ? board["rows"]
                                                                                   : none;
}

} // namespace

// Restores what the last run left in the store: the device key, whether the player was signed in
// and the name last shown. No request is sent from here; the account is first checked by signIn()
// or flush().
NetworkGameServices::NetworkGameServices(NetworkGameServicesOptions options, ServiceCatalog catalog,
                                         KeyValueStore& store,
                                         std::unique_ptr<HttpTransport> transport)
    : m_options(std::move(options)), m_catalog(std::move(catalog)), m_store(store), m_outbox(store),
      m_requests(m_options.clock), m_retrySeconds(m_options.retrySeconds),
      m_worker(std::move(transport)) {
    m_deviceKey = store.getString(kDeviceKeyKey);
    if (!isHex(m_deviceKey, kDeviceKeyBytes * 2)) {
        // An absent key is an ordinary first start and passes silently. Only a stored value of the
        // wrong form is warned about, as its account can no longer be found.
        if (store.hasKey(kDeviceKeyKey)) {
            logWarning(std::string("store key ") + kDeviceKeyKey +
                       " does not hold a device key; the device takes a new account");
        }
        m_deviceKey = randomHex(kDeviceKeyBytes);
        // Stored before any request uses it, so the next start presents the same key and finds the
        // same account.
        store.setString(kDeviceKeyKey, m_deviceKey);
    }
    m_signedIn = store.getInt(kSignedInKey, 0) == 1;
    m_displayName = store.getString(kDisplayNameKey);
}

// What is waiting gets a moment to go; whatever does not stays in the store for the next start.
NetworkGameServices::~NetworkGameServices() {
    const auto until = std::chrono::steady_clock::now() + kCloseWait;
    // Ends when the outbox is empty, the wait is over, or a failure has moved m_nextFlush ahead,
    // so an unreachable server does not hold up closing. m_requests is not polled here, so no
    // callback waiting there reaches the game during destruction.
    while (m_signedIn && !m_outbox.waiting().empty() && m_options.clock() >= m_nextFlush &&
           std::chrono::steady_clock::now() < until) {
        takeAnswers();
        flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void NetworkGameServices::initialise(const GameServicesConfig&) {}

// The handler is registered before the request is handed over, so an answer has its handler in
// place however soon it comes. Tickets come from the same counter as those of the reports.
void NetworkGameServices::call(HttpRequest request, Handler handler) {
    const std::uint64_t ticket = ++m_lastTicket;
    m_handlers.emplace(ticket, std::move(handler));
    m_worker.send(ticket, std::move(request));
}

// The reply is a shared box that stays empty until the answer comes. The handler holds its own
// share, so an answer arriving after the waiting request has expired still has a valid place to
// go.
NetworkGameServices::Reply NetworkGameServices::callForReply(HttpRequest request) {
    Reply reply = std::make_shared<std::optional<HttpResponse>>();
    call(std::move(request), [reply](const HttpResponse& response) { *reply = response; });
    return reply;
}

HttpRequest NetworkGameServices::authorised(std::string method, std::string path,
                                            std::string body) const {
    return {std::move(method), std::move(path), std::move(body), m_deviceKey};
}

// Creates the device's account, or finds it.
HttpRequest NetworkGameServices::accountRequest() const {
    // The bearer stays empty because the key is in the body: the account that would authorise the
    // call may not exist yet.
    return {"POST", "/v1/accounts", Json{{"device_key", m_deviceKey}}.dump(), std::string()};
}

void NetworkGameServices::later(double timeout, ServiceRequests::Attempt attempt,
                                ServiceRequests::Expire expire) {
    m_requests.add(timeout, std::move(attempt), std::move(expire));
}

// For answers known at once. They take the same way through m_requests as a server's answer
// instead of calling the game back from here.
void NetworkGameServices::answerLater(ServiceStatus status, Done done) {
    later(
        m_options.timeoutSeconds,
        [status, done] {
            if (done) {
                done(status);
            }
            return true;
        },
        [] {});
}

// The order matters: answers first free m_flushing and fill replies, then flush() can send the
// next submission, and last the waiting requests see this round's results without losing a poll.
void NetworkGameServices::poll() {
    takeAnswers();
    flush();
    m_requests.poll();
}

void NetworkGameServices::takeAnswers() {
    m_worker.takeAnswers(m_answers);
    for (ServiceWorker::Answer& answer : m_answers) {
        const auto handler = m_handlers.find(answer.first);
        if (handler == m_handlers.end()) {
            continue;
        }
        // Taken out of the map before it runs, because a handler may use call() and so change
        // m_handlers: tookAccount() does when it names a new account.
        const Handler run = std::move(handler->second);
        m_handlers.erase(handler);
        run(answer.second);
    }
    m_answers.clear();
}

// The account the server has for this device's key, made on its first call.
bool NetworkGameServices::tookAccount(const HttpResponse& response) {
    // An account_id is required besides a good status, so a 200 with some other page does not
    // count as an account. On false nothing has changed, and the caller decides whether to retry.
    const Json account = parsed(response);
    if (!response.ok() || text(account, "account_id").empty()) {
        return false;
    }
    m_accountChecked = true;
    const std::string name = text(account, "display_name");
    // The server's name wins over the remembered one, and an empty one leaves that in place. The
    // store is written only when the name differs.
    if (!name.empty() && name != m_displayName) {
        m_displayName = name;
        m_store.setString(kDisplayNameKey, name);
    }
    // 201 means the account was created by this very call; a found one keeps the name it has.
    if (response.status == 201) {
        nameNewAccount();
    }
    return true;
}

// A new account takes the player's name on this machine, when the server can show it.
void NetworkGameServices::nameNewAccount() {
    const std::string name = displayNameFrom(m_options.playerName);
    if (name.empty()) {
        return;
    }
    call(authorised("PUT", "/v1/accounts/me", Json{{"display_name", name}}.dump()),
         [this](const HttpResponse& response) {
             // Keeps the name the server sends back, which need not be the one asked for. A
             // failure is passed over: the account works without the name.
             const std::string taken = text(parsed(response), "display_name");
             if (response.ok() && !taken.empty()) {
                 m_displayName = taken;
                 m_store.setString(kDisplayNameKey, taken);
             }
         });
}

// Ends in one of three ways: a remembered sign-in succeeds without waiting for the server, a
// second call while the question is open fails, and otherwise the player is asked, unless the
// options accept at once, and the account is fetched.
void NetworkGameServices::signIn(SignedIn done) {
    const auto answer = [done](bool success) {
        if (done) {
            done(success);
        }
        return true;
    };
    if (m_signedIn) {
        // Remembered from an earlier run: signed in offline too, so nothing played is lost.
        // The server is asked all the same, for the name it now shows.
        if (!m_accountChecked) {
            call(accountRequest(), [this](const HttpResponse& response) { tookAccount(response); });
        }
        later(
            m_options.timeoutSeconds, [answer] { return answer(true); }, [] {});
        return;
    }
    const bool ask = !m_options.acceptSignInAtOnce;
    if (ask && m_askingSignIn) {
        later(
            m_options.timeoutSeconds, [answer] { return answer(false); }, [] {});
        return;
    }
    if (ask) {
        // The old answer is cleared before the screen opens, or the new question could be settled
        // by the last reply.
        m_askingSignIn = true;
        m_signInAnswer.reset();
        show(ServiceScreen::Kind::SignIn);
    }
    Reply reply;
    // This attempt is a small state machine run on each poll: it waits for the player, sends the
    // account request, then waits for its reply. The captured reply starts null and marks which
    // step it is in, so the request is sent once; the lambda is mutable to keep it. Returning
    // false means ask again later. When a person has to answer, the sign-in limit covers all of
    // these steps together.
    later(
        ask ? m_options.signInTimeoutSeconds : m_options.timeoutSeconds,
        [this, ask, answer, reply]() mutable {
            if (ask && !m_signInAnswer) {
                return false;
            }
            if (ask && !*m_signInAnswer) {
                endSignInScreen();
                return answer(false);
            }
            if (!reply) {
                reply = callForReply(accountRequest());
                return false;
            }
            if (!*reply) {
                return false;
            }
            if (ask) {
                endSignInScreen();
            }
            if (!tookAccount(**reply)) {
                logWarning("game services at " + m_options.url + ": cannot sign in (" +
                           whyUnreachable(**reply) + ")");
                return answer(false);
            }
            // Set only once the server has confirmed the account. From here flush() may send, and
            // the stored flag makes the next start signed in.
            m_signedIn = true;
            m_store.setInt(kSignedInKey, 1);
            return answer(true);
        },
        [this, ask, answer] {
            if (ask) {
                endSignInScreen();
            }
            answer(false);
        });
}

void NetworkGameServices::signOut() {
    m_signedIn = false;
    // A false answer lets the waiting sign-in attempt finish as declined at its next poll. It also
    // closes its own screen, which is why that kind is left open below.
    if (m_askingSignIn) {
        m_signInAnswer = false;
    }
    if (m_screen.kind != ServiceScreen::Kind::SignIn) {
        hide();
    }
    // The outbox is not emptied: what waits there stays until the player signs in again, as
    // flush() sends nothing before that.
    m_store.setInt(kSignedInKey, 0);
}

void NetworkGameServices::reportScore(std::int64_t score, std::string_view leaderboard, Done done) {
    if (!m_catalog.leaderboard(leaderboard)) {
        logWarning("game services: no leaderboard \"" + std::string(leaderboard) + "\"");
        answerLater(ServiceStatus::UnknownId, std::move(done));
        return;
    }
    // The key stays empty because the score cannot be posted without its replay. attachReplay()
    // sets the key and fills the outbox; if it is not called in time, the report expires with a
    // warning.
    Report report;
    report.isScore = true;
    report.score = score;
    report.board = leaderboard;
    queueReport(std::move(report), std::move(done));
}

// Round ids differ by board, so one round posted to two boards is two entries, each once.
void NetworkGameServices::attachReplay(std::int64_t score, std::vector<std::uint8_t> replay) {
    const std::string encoded = base64Encode(replay);
    for (auto& [ticket, report] : m_reports) {
        // Matches by score among the reports still without a key, so reportScore() has to come
        // first, and a replay already attached is not replaced.
        if (!report.isScore || !report.key.empty() || report.score != score) {
            continue;
        }
        const std::string_view board = report.board;
        // The id is the hash of the replay followed by the board's name. The same round on the
        // same board gives the same id again, so a repeat can be recognised.
        const std::string roundId = sha256Hex(
            {replay, std::span(reinterpret_cast<const std::uint8_t*>(board.data()), board.size())});
        report.key = "score " + roundId;
        m_outbox.add({report.key, "/v1/scores",
                      Json{{"round_id", roundId},
                           {"leaderboard", report.board},
                           {"score", score},
                           {"replay", encoded}}
                          .dump()});
    }
}

void NetworkGameServices::reportAchievement(std::string_view achievement, double progress,
                                            Done done) {
    if (!m_catalog.achievement(achievement)) {
        logWarning("game services: no achievement \"" + std::string(achievement) + "\"");
        answerLater(ServiceStatus::UnknownId, std::move(done));
        return;
    }
    // NaN is handled apart because clamp would pass it through. Infinity becomes 100 and negative
    // values become 0.
    const double percent = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 100.0);
    char amount[32];
    // %g keeps six significant digits, so 33.3333333 is "33.3333" in the key while the body
    // carries the full number. Progress is part of the key, so 50 and 75 for one achievement are
    // separate submissions.
    std::snprintf(amount, sizeof amount, "%g", percent);
    Report report;
    report.key = "achievement " + std::string(achievement) + " " + amount;
    // Signed out, nothing is stored for later; queueReport() then answers NotSignedIn.
    if (m_signedIn) {
        m_outbox.add({report.key, "/v1/achievements",
                      Json{{"id", achievement}, {"progress", percent}}.dump()});
    }
    queueReport(std::move(report), std::move(done));
}

// Splits the report in two: its state goes into m_reports and the game's callback into m_requests,
// joined by the ticket. settle() can then mark the state by key without knowing who waits for it.
void NetworkGameServices::queueReport(Report report, Done done) {
    if (!m_signedIn) {
        answerLater(ServiceStatus::NotSignedIn, std::move(done));
        return;
    }
    const std::uint64_t ticket = ++m_lastTicket;
    m_reports.emplace(ticket, std::move(report));
    later(
        m_options.timeoutSeconds, [this, ticket, done] { return reportSettled(ticket, done); },
        [this, ticket, done] { reportExpired(ticket, done); });
}

bool NetworkGameServices::reportSettled(std::uint64_t ticket, const Done& done) {
    const auto report = m_reports.find(ticket);
    if (report == m_reports.end() || !report->second.settled) {
        return false;
    }
    // The status is copied and the report erased before done runs, since the callback may report
    // again and change m_reports.
    const ServiceStatus status = *report->second.settled;
    m_reports.erase(report);
    if (done) {
        done(status);
    }
    return true;
}

// Still queued, it goes out when the server answers; the game only stops waiting for it.
void NetworkGameServices::reportExpired(std::uint64_t ticket, const Done& done) {
    const auto report = m_reports.find(ticket);
    // An empty key means the score never reached the outbox, so unlike other expired reports this
    // one will not go out later.
    if (report != m_reports.end() && report->second.isScore && report->second.key.empty()) {
        logWarning("game services: the score " + std::to_string(report->second.score) +
                   " came without its round's replay and is not posted");
    }
    if (report != m_reports.end()) {
        m_reports.erase(report);
    }
    if (done) {
        done(ServiceStatus::TimedOut);
    }
}

void NetworkGameServices::settle(const std::string& key, ServiceStatus status) {
    // Goes through every report because several may share a key, such as the same progress
    // reported twice. None may match, when the submission is from an earlier run or its report has
    // expired.
    for (auto& [ticket, report] : m_reports) {
        if (report.key == key) {
            report.settled = status;
        }
    }
}

// One submission at a time, oldest first, while signed in and not waiting out a failure.
void NetworkGameServices::flush() {
    if (!m_signedIn || m_flushing || m_outbox.waiting().empty() ||
        m_options.clock() < m_nextFlush) {
        return;
    }
    m_flushing = true;
    // A submission needs an account to belong to, so the first flush of a run only confirms it.
    // The submission itself goes out at a later flush.
    if (!m_accountChecked) {
        call(accountRequest(), [this](const HttpResponse& response) {
            m_flushing = false;
            if (tookAccount(response)) {
                reachable();
            } else {
                unreachable(response);
            }
        });
        return;
    }
    // A copy, not a reference: the outbox may gain entries before the answer comes, and the
    // handler has to remove exactly the one that was sent.
    const ServiceOutbox::Submission submission = m_outbox.waiting().front();
    call(authorised("POST", submission.path, submission.body),
         [this, submission](const HttpResponse& response) {
             m_flushing = false;
             flushed(submission, response);
         });
}

// Each answer has one of four outcomes: accepted and removed, account to be made again, kept for a
// later try, or refused for good and removed. Only the first and last settle the waiting report.
void NetworkGameServices::flushed(const ServiceOutbox::Submission& submission,
                                  const HttpResponse& response) {
    if (response.ok()) {
        reachable();
        m_outbox.remove(submission.key);
        settle(submission.key, ServiceStatus::Success);
        return;
    }
    if (response.status == 401) {
        m_accountChecked = false; // the server lost the account: it is made again first
        return;
    }
    if (worthRetrying(response)) {
        unreachable(response);
        return;
    }
    // A refusal is still an answer, so the retry wait is reset. The submission is removed, or it
    // would stay at the front and block those behind it.
    reachable();
    const bool isScore = submission.path == "/v1/scores";
    const Json body = Json::parse(submission.body, nullptr, false);
    const std::string what = isScore ? "the score " + std::to_string(integer(body, "score")) +
                                           " on " + text(body, "leaderboard")
                                     : "the achievement " + text(body, "id");
    logWarning("game services at " + m_options.url + " refused " + what + ": " +
               refusalReason(response));
    m_outbox.remove(submission.key);
    settle(submission.key,
           response.status == 404 ? ServiceStatus::UnknownId : ServiceStatus::NotAvailable);
}

void NetworkGameServices::unreachable(const HttpResponse& response) {
    // The present wait is used first and doubled for the next failure. With a start of 5 and a
    // longest of 60 the waits are 5, 10, 20, 40, 60, 60.
    double wait = m_retrySeconds;
    if (response.retryAfterSeconds) {
        // The server's wish can only lengthen the wait: 30 against a present wait of 5 gives 30,
        // while 2 leaves it at 5. The doubling is not advanced in this case.
        wait = std::max(wait, double(*response.retryAfterSeconds));
    } else {
        m_retrySeconds = std::min(m_retrySeconds * 2.0, m_options.longestRetrySeconds);
    }
    m_nextFlush = m_options.clock() + wait;
    // Logged once per outage, until reachable() clears the flag. A 429 is left out because the
    // server did answer.
    if (!m_saidUnreachable && response.status != 429) {
        m_saidUnreachable = true;
        const std::size_t waiting = m_outbox.waiting().size();
        logWarning("game services at " + m_options.url + " cannot be reached (" +
                   whyUnreachable(response) + "); " + std::to_string(waiting) +
                   (waiting == 1 ? " submission is kept and goes out"
                                 : " submissions are kept and go out") +
                   " when it answers");
    }
}

void NetworkGameServices::reachable() {
    m_retrySeconds = m_options.retrySeconds;
    m_nextFlush = 0.0;
    if (m_saidUnreachable) {
        m_saidUnreachable = false;
        logInfo("game services at " + m_options.url + " answer again; what was kept goes out");
    }
}

// The only way a screen opens. Its version at that moment is kept in m_openedScreen, which stays
// put while later rows raise m_screen.version; answers are matched against the former.
void NetworkGameServices::show(ServiceScreen::Kind kind) {
    m_screen = {};
    m_screen.kind = kind;
    m_screen.version = ++m_screenVersion;
    m_openedScreen = m_screen.version;
    m_screen.playerName =
        m_displayName.empty() ? displayNameFrom(m_options.playerName) : m_displayName;
    // The labels come last because screenText() puts m_screen.playerName into them.
    m_screen.labels = ServiceCatalog::ScreenLabels(
        kind, [this](std::string_view key) { return screenText(key); });
}

void NetworkGameServices::hide() {
    m_screen = {};
    // Clearing the screen also clears its version, so it is set again from the running counter.
    // The game then sees a change, and no number is used twice.
    m_screen.version = ++m_screenVersion;
    m_openedScreen = 0;
}

bool NetworkGameServices::stillShown(std::uint64_t opened) const {
    return opened != 0 && m_openedScreen == opened;
}

// Ends the question whichever way it went. The screen is usually closed already by answerScreen(),
// so it is hidden only if it still shows.
void NetworkGameServices::endSignInScreen() {
    m_askingSignIn = false;
    m_signInAnswer.reset();
    if (m_screen.kind == ServiceScreen::Kind::SignIn) {
        hide();
    }
}

std::string NetworkGameServices::screenText(std::string_view key) const {
    std::string shown = m_catalog.screenText(key, m_language);
    // Replaces the first "{name}" only; 6 is the length of that mark.
    if (const std::size_t at = shown.find("{name}"); at != std::string::npos) {
        shown.replace(at, 6, m_screen.playerName);
    }
    return shown;
}

void NetworkGameServices::answerScreen(bool accept) {
    // Only notes the answer; the attempt in signIn() acts on it at its next poll. m_askingSignIn
    // stays true until then, which keeps the other screens from opening in between.
    if (m_screen.kind == ServiceScreen::Kind::SignIn && m_askingSignIn) {
        m_signInAnswer = accept;
    }
    if (m_screen.kind != ServiceScreen::Kind::None) {
        hide();
    }
}

// The screen opens at once and fills in as the server's rows come; every row changes its
// version, so the game draws it again.
void NetworkGameServices::showLeaderboards() {
    if (!m_signedIn || m_askingSignIn) {
        return;
    }
    show(ServiceScreen::Kind::Leaderboards);
    const std::uint64_t version = m_openedScreen;
    const std::vector<ServiceCatalog::Entry>& boards = m_catalog.leaderboards();
    for (std::size_t i = 0; i < boards.size(); ++i) {
        ServiceScreen::Board board;
        board.title = ServiceCatalog::text(boards[i].titles, m_language);
        // The board is added even when its id cannot be asked for, so that position i means the
        // same board on the screen and in the catalog. The answers rely on that.
        m_screen.boards.push_back(std::move(board));
        if (!isServiceName(boards[i].id)) {
            continue;
        }
        const std::string path = "/v1/leaderboards/" + boards[i].id;
        call(authorised("GET", path + "?top=" + std::to_string(kTopCount)),
             [this, i, version](const HttpResponse& response) { fillBoard(i, version, response); });
        call(authorised("GET", path + "/around-me?span=0"),
             [this, i, version](const HttpResponse& response) {
                 fillOwnBest(i, version, response);
             });
    }
}

void NetworkGameServices::fillBoard(std::size_t shown, std::uint64_t version,
                                    const HttpResponse& response) {
    // This has to come before the boards are touched: the index is valid only for the screen the
    // request was made for.
    if (!stillShown(version)) {
        return;
    }
    if (worthRetrying(response)) {
        // Its boards are not empty, only out of reach.
        m_screen.labels.noScores = screenText("unreachable");
        m_screen.version = ++m_screenVersion;
        return;
    }
    if (!response.ok()) {
        return;
    }
    std::vector<ServiceScreen::Entry>& top = m_screen.boards[shown].top;
    top.clear();
    const Json board = parsed(response);
    for (const Json& row : rows(board)) {
        // Holds the list to ten rows even if the server sends more than were asked for.
        if (top.size() < std::size_t(kTopCount)) {
            top.push_back({integer(row, "score"), std::string(), text(row, "display_name")});
        }
    }
    m_screen.version = ++m_screenVersion;
}

// The player's own best; a daily board is today's, so it is today's best as well.
void NetworkGameServices::fillOwnBest(std::size_t board, std::uint64_t version,
                                      const HttpResponse& response) {
    if (!stillShown(version) || !response.ok()) {
        return;
    }
    const Json answer = parsed(response);
    for (const Json& row : rows(answer)) {
        // The row of this player is the one marked "me"; without such a row the best stays as it
        // was.
        if (row.is_object() && row.value("me", false)) {
            ServiceScreen::Board& shown = m_screen.boards[board];
            shown.best = integer(row, "score");
            if (m_catalog.leaderboards()[board].name.find("daily") != std::string::npos) {
                shown.todayBest = shown.best;
            }
        }
    }
    m_screen.version = ++m_screenVersion;
}

void NetworkGameServices::showAchievements() {
    if (!m_signedIn || m_askingSignIn) {
        return;
    }
    show(ServiceScreen::Kind::Achievements);
    const std::string locked = m_catalog.screenText("locked", m_language);
    for (const ServiceCatalog::Entry& entry : m_catalog.achievements()) {
        ServiceScreen::Achievement shown;
        shown.title = ServiceCatalog::text(entry.titles, m_language);
        shown.description = ServiceCatalog::text(entry.descriptions, m_language);
        // Each achievement starts as locked, in catalog order, so the screen is complete before
        // the server answers and stays usable if it does not.
        shown.status = locked;
        m_screen.achievements.push_back(std::move(shown));
    }
    const std::uint64_t version = m_openedScreen;
    call(authorised("GET", "/v1/achievements"),
         [this, version](const HttpResponse& response) { fillAchievements(version, response); });
}

void NetworkGameServices::fillAchievements(std::uint64_t version, const HttpResponse& response) {
    const Json body = parsed(response);
    if (!stillShown(version) || !response.ok() || !body.is_object() ||
        !body.contains("achievements") || !body["achievements"].is_array()) {
        return;
    }
    const std::string unlocked = m_catalog.screenText("unlocked", m_language);
    const std::vector<ServiceCatalog::Entry>& entries = m_catalog.achievements();
    for (const Json& stored : body["achievements"]) {
        const std::string id = text(stored, "id");
        const auto entry =
            std::find_if(entries.begin(), entries.end(),
                         [&id](const ServiceCatalog::Entry& e) { return e.id == id; });
        // An id the catalog does not know, or an entry without a number for progress, is skipped
        // and the rest are still filled in.
        if (entry == entries.end() || !stored.contains("progress") ||
            !stored["progress"].is_number()) {
            continue;
        }
        ServiceScreen::Achievement& shown =
            m_screen.achievements[std::size_t(entry - entries.begin())];
        shown.progress = std::clamp(stored["progress"].get<double>(), 0.0, 100.0);
        // The first ten characters are the date of an ISO 8601 timestamp. Without one the text is
        // empty, and the achievement keeps its locked status whatever its progress.
        shown.unlockedDate = text(stored, "unlocked_at").substr(0, 10);
        if (!shown.unlockedDate.empty()) {
            shown.status = unlocked;
            if (const std::size_t at = shown.status.find("{date}"); at != std::string::npos) {
                shown.status.replace(at, 6, shown.unlockedDate);
            }
        }
    }
    m_screen.version = ++m_screenVersion;
}

// Handles count from 1, so 0 can stand for no game: handle 3 is the entry at index 2. Entries are
// not removed, so a handle stays good. The pointer is for use at once, as opening another game may
// move the entries.
NetworkGameServices::OpenGame* NetworkGameServices::openGame(int savedGame) {
    if (savedGame < 1 || savedGame > int(m_openGames.size())) {
        return nullptr;
    }
    return &m_openGames[std::size_t(savedGame - 1)];
}

void NetworkGameServices::openSavedGame(std::string_view name, Opened done) {
    const auto answer = [done](ServiceStatus status, int handle) {
        if (done) {
            done(status, handle);
        }
        return true;
    };
    if (!m_signedIn || !isServiceName(name)) {
        // Signed in, the only reason left to be here is a name the server would not take.
        const ServiceStatus status =
            m_signedIn ? ServiceStatus::UnknownId : ServiceStatus::NotSignedIn;
        later(
            m_options.timeoutSeconds, [answer, status] { return answer(status, 0); }, [] {});
        return;
    }
    const Reply reply = callForReply(authorised("GET", "/v1/saved-games/" + std::string(name)));
    later(
        m_options.timeoutSeconds,
        [this, name = std::string(name), reply, answer] {
            if (!*reply) {
                return false;
            }
            const HttpResponse& response = **reply;
            // Starts as an empty game at version 0. A 404 leaves it so and still succeeds, because
            // a game not yet saved is opened in order to be written.
            OpenGame game{name, 0, 0.0, m_options.clock(), {}};
            if (response.ok()) {
                const Json stored = parsed(response);
                std::optional<std::vector<std::uint8_t>> data = base64Decode(text(stored, "data"));
                if (!data) {
                    logWarning("game services at " + m_options.url + ": the saved game " + name +
                               " is not one the game can read");
                    return answer(ServiceStatus::NotAvailable, 0);
                }
                game.version = integer(stored, "version");
                // The server counts milliseconds and the game seconds: 90500 becomes 90.5.
                game.playedBefore = double(integer(stored, "played_ms")) / 1000.0;
                game.data = std::move(*data);
            } else if (response.status != 404) {
                return answer(ServiceStatus::NotAvailable, 0);
            }
            m_openGames.push_back(std::move(game));
            return answer(ServiceStatus::Success, int(m_openGames.size()));
        },
        [answer] { answer(ServiceStatus::TimedOut, 0); });
}

void NetworkGameServices::readSavedGame(int savedGame, Read done) {
    const OpenGame* game = openGame(savedGame);
    // The handle is checked before the sign-in, so an unknown one is UnknownId even when signed
    // out.
    const ServiceStatus status = !game        ? ServiceStatus::UnknownId
                                 : m_signedIn ? ServiceStatus::Success
                                              : ServiceStatus::NotSignedIn;
    // Read from the copy held since the open or the last commit, without asking the server. It is
    // copied now, so a commit settled before the callback runs does not change what is read.
    std::vector<std::uint8_t> bytes =
        status == ServiceStatus::Success ? game->data : std::vector<std::uint8_t>();
    later(
        m_options.timeoutSeconds,
        [done, status, bytes = std::move(bytes)]() mutable {
            if (done) {
                done(status, std::move(bytes));
            }
            return true;
        },
        [] {});
}

// The server settles a conflict as the game does, the longer play time winning; the copy
// that lost is the one the game merges with at its next sync.
void NetworkGameServices::commitSavedGame(int savedGame, std::string_view description,
                                          std::vector<std::uint8_t> bytes, Done done) {
    OpenGame* game = openGame(savedGame);
    if (!game || !m_signedIn) {
        answerLater(game ? ServiceStatus::NotSignedIn : ServiceStatus::UnknownId, std::move(done));
        return;
    }
    const double clock = m_options.clock();
    // Total play is what was stored plus the time since then: 90.5 s before and 30 s open give
    // 120.5, sent as 120500 ms. max keeps a clock that went back from shortening it.
    const double played = game->playedBefore + std::max(clock - game->openedAt, 0.0);
    const Json body{{"data", base64Encode(bytes)},
                    {"description", description},
                    {"played_ms", std::int64_t(std::llround(played * 1000.0))},
                    {"base_version", game->version}};
    const Reply reply =
        callForReply(authorised("PUT", "/v1/saved-games/" + game->name, body.dump()));
    later(
        m_options.timeoutSeconds,
        [this, savedGame, reply, clock, bytes = std::move(bytes), done]() mutable {
            if (!*reply) {
                return false;
            }
            const HttpResponse& response = **reply;
            // Looked up again by handle, because the earlier pointer may be stale if another game
            // was opened while the request was under way.
            OpenGame& open = *openGame(savedGame);
            const Json stored = parsed(response);
            // A 409 counts as settled too: its body carries the server's copy, which replaces the
            // local data and version, so the next commit builds on that one.
            const bool settled = response.ok() || response.status == 409;
            if (settled) {
                open.version = integer(stored, "version");
                open.playedBefore = double(integer(stored, "played_ms")) / 1000.0;
                // The clock from when the commit was made, not from now, so the time spent waiting
                // for the answer counts towards the next commit.
                open.openedAt = clock;
                // After a conflict, data that cannot be decoded leaves the local bytes in place.
                open.data = response.ok() ? std::move(bytes)
                                          : base64Decode(text(stored, "data")).value_or(open.data);
            }
            if (done) {
                done(settled ? ServiceStatus::Success : ServiceStatus::NotAvailable);
            }
            return true;
        },
        [done] {
            if (done) {
                done(ServiceStatus::TimedOut);
            }
        });
}

} // namespace sky
