/*
 * Turns the command line into ServerOptions, starting from the struct's defaults and overwriting a
 * field for each flag given. Flags other than --help take the next argument as their value, and a
 * flag given twice keeps the later one. The first bad flag or value ends parsing with a one-line
 * error and no options.
 */
#include "server_options.h"

#include <charconv>

namespace skylorn::services {

namespace {

// The whole text must be the number: from_chars stops at the x in 80x, so end falls short and the
// result is empty. Overflow comes back as an error. Both bounds are included.
std::optional<int> Number(const std::string& text, int least, int most) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The defaults in brackets are typed by hand and must be changed along with those in
// ServerOptions.
const char* ServerUsage() {
    return "usage: skylorn-services [--bind ADDR] [--port N] [--db FILE | --postgres CONNINFO]\n"
           "                        [--cert FILE --key FILE] [--content DIR] [--threads N]\n"
           "                        [--rate N] [--burst N] [--proof-seconds N] [--provers N]\n"
           "                        [--help]\n"
           "  --bind ADDR         listen on ADDR (127.0.0.1)\n"
           "  --port N            listen on port N (8427; 0 picks a free port)\n"
           "  --db FILE           the SQLite store (services.db)\n"
           "  --postgres CONNINFO the PostgreSQL store instead, e.g. \"host=/run/pg dbname=x\"\n"
           "  --cert/--key FILE   serve HTTPS with this certificate and private key (PEM)\n"
           "  --content DIR       the game's content folder, for playing replays again\n"
           "  --threads N         request threads (32); each keeps one connection at a time\n"
           "  --rate N            requests per account per 10 s (30; 0 for no limit)\n"
           "  --burst N           requests an account may make at once (60)\n"
           "  --proof-seconds N   the most one replay may take to play again (10)\n"
           "  --provers N         play replays in N processes side by side (0: on one thread)\n";
}

ParsedOptions ParseServerOptions(const std::vector<std::string>& args) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Parsing goes on after --help, so a bad flag later still gives an error.
        if (flag == "--help") {
            options.help = true;
            continue;
        }
        // The flag's name has not been looked at yet, hence one message for both cases.
        if (i + 1 >= args.size()) {
            return {std::nullopt, flag + " is not a flag, or needs a value"};
        }
        const std::string& value = args[++i];
        // Generic because rate and burst are doubles and the others ints; a refused value leaves
        // the field alone.
        auto numberInto = [&](auto& field, int least, int most) {
            const std::optional<int> n = Number(value, least, most);
            if (n) {
                field = *n;
            }
            return n.has_value();
        };
        bool ok = true;
        if (flag == "--bind") {
            options.bind = value;
        } else if (flag == "--port") {
            ok = numberInto(options.port, 0, 65535);
        } else if (flag == "--db") {
            options.database = value;
        } else if (flag == "--postgres") {
            options.postgres = value;
        } else if (flag == "--cert") {
            options.certificate = value;
        } else if (flag == "--key") {
            options.privateKey = value;
        } else if (flag == "--content") {
            options.content = value;
        } else if (flag == "--threads") {
            ok = numberInto(options.threads, 1, 1024);
        } else if (flag == "--rate") {
            ok = numberInto(options.requestsPer10Seconds, 0, 100000);
        } else if (flag == "--burst") {
            ok = numberInto(options.burst, 1, 100000);
        } else if (flag == "--provers") {
            ok = numberInto(options.provers, 0, 256);
        } else if (flag == "--proof-seconds") {
            ok = numberInto(options.proofSeconds, 1, 600);
        } else {
            return {std::nullopt, "unknown flag " + flag};
        }
        // Text flags leave ok true, so the empty test is what refuses them. The field may be set
        // already, but options is dropped.
        if (!ok || value.empty()) {
            return {std::nullopt, "bad value for " + flag + ": " + value};
        }
    }
    // Tested after the loop so that the two may come in either order.
    if (options.certificate.has_value() != options.privateKey.has_value()) {
        return {std::nullopt, "--cert and --key go together"};
    }
    return {options, {}};
}

} // namespace skylorn::services
