#include "app/command_line.h"

#include "core/printable_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace skylorn {

namespace {

template <class T> std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// An argument as the one-line error shows it: a line break or a terminal code in it stays
// visible instead of acting.
std::string quoted(std::string_view argument) {
    return "'" + sky::printableText(argument) + "'";
}

// Walks the arguments; the first problem found becomes the one-line error.
class Parser {
public:
    explicit Parser(std::span<const std::string_view> args) : m_args(args) {}

    CommandLineResult run() {
        while (m_next < m_args.size() && m_result.error.empty()) {
            option(m_args[m_next++]);
        }
        if (m_result.error.empty()) {
            checkCombinations();
        }
        return m_result;
    }

private:
    void option(std::string_view name) {
        CommandLine& o = m_result.options;
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--list-components") {
            o.listComponents = true;
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
            o.screenModeGiven = true;
        } else if (name == "--windowed") {
            o.fullscreen = false;
            o.screenModeGiven = true;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--autoplay") {
            o.autoplay = true;
        } else if (name == "--menus") {
            o.menus = true;
        } else if (name == "--stats") {
            o.stats = true;
        } else if (name == "--daily") {
            o.daily = true;
        } else if (name == "--stage") {
            o.stage = number<int>(name, "a stage number from 1 to 3");
            if (o.stage && (*o.stage < 1 || *o.stage > 3)) {
                fail(std::string(name) + " needs a stage number from 1 to 3");
            }
        } else if (name == "--rounds") {
            o.rounds = number<int>(name, "a positive whole number");
            if (o.rounds && *o.rounds <= 0) {
                fail(std::string(name) + " needs a positive whole number");
            }
        } else if (name == "--data-dir") {
            if (const auto value = argument(name)) {
                o.dataDir = std::filesystem::path(*value);
            }
        } else if (name == "--services-dir") {
            if (const auto value = argument(name)) {
                o.servicesDir = std::filesystem::path(*value);
            }
        } else if (name == "--replay") {
            if (const auto value = argument(name)) {
                o.replay = std::filesystem::path(*value);
            }
        } else if (name == "--screenshot") {
            if (const auto value = argument(name)) {
                o.screenshot = std::filesystem::path(*value);
            }
        } else if (name == "--seed") {
            o.seed = number<std::uint64_t>(name, "a whole number");
        } else if (name == "--frames") {
            o.frames = number<int>(name, "a positive whole number");
            if (o.frames && *o.frames <= 0) {
                fail(std::string(name) + " needs a positive whole number");
            }
        } else if (name == "--seconds") {
            o.seconds = number<float>(name, "a positive number of seconds");
            if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds > 0.0f)) {
                fail(std::string(name) + " needs a positive number of seconds");
            }
        } else {
            fail("unknown option " + quoted(name));
        }
    }

    std::optional<std::string_view> argument(std::string_view name) {
        if (m_next >= m_args.size() || m_args[m_next].empty() || m_args[m_next].starts_with("--")) {
            fail(std::string(name) + " needs a value");
            return std::nullopt;
        }
        return m_args[m_next++];
    }

    template <class T> std::optional<T> number(std::string_view name, std::string_view what) {
        const auto text = argument(name);
        if (!text) {
            return std::nullopt;
        }
        const auto value = parseNumber<T>(*text);
        if (!value) {
            fail(std::string(name) + " needs " + std::string(what) + ", not " + quoted(*text));
        }
        return value;
    }

    void checkCombinations() {
        const CommandLine& o = m_result.options;
        if (o.screenshot && o.headless) {
            fail("--screenshot needs a window; it cannot be combined with --headless");
        }
        if (o.menus && o.stage) {
            fail("--menus starts at the main menu, where the stage is chosen; drop --stage");
        }
        if (o.menus && o.daily) {
            fail("--menus starts at the main menu, where the mode is chosen; drop --daily");
        }
        if (o.replay && (o.autoplay || o.menus || o.stage || o.rounds || o.seed || o.daily)) {
            fail("--replay plays the recorded round as it was; it takes no --autoplay, --menus, "
                 "--stage, --daily, --rounds or --seed");
        }
        // Without a last frame the picture would wait for ever.
        if (o.screenshot && !o.frames && !o.seconds) {
            fail("--screenshot needs --frames N (or --seconds N) to know which frame to write");
        }
    }

    void fail(std::string message) {
        if (m_result.error.empty()) {
            m_result.error = std::move(message);
        }
    }

    std::span<const std::string_view> m_args;
    std::size_t m_next = 0;
    CommandLineResult m_result;
};

} // namespace

CommandLineResult parseCommandLine(std::span<const std::string_view> args) {
    return Parser(args).run();
}

std::string commandLineUsage() {
    return "usage: skylorn [options]\n"
           "\n"
           "  --help                 show this help and exit\n"
           "  --version              print the version and exit\n"
           "  --list-components      print what template files may set, and exit\n"
           "  --fullscreen           desktop full screen\n"
           "  --windowed             a 1280x720 window (default)\n"
           "  --data-dir DIR         keep the saved progress in DIR\n"
           "  --services-dir DIR     keep the game-services account (scores, achievements)\n"
           "                         in DIR; profiles may share one (default: the data folder)\n"
           "  --seed N               seed the random source, for repeatable runs\n"
           "  --headless             play without a window or sound\n"
           "  --autoplay             the pilot plays, and plays again at game over\n"
           "  --menus                open on the main menu, headless too; with --autoplay\n"
           "                         the pilot walks the menus between its rounds\n"
           "  --stage N              play stage N (1 to 3) instead of the stored one\n"
           "  --daily                play the day's daily round (its robots are everyone's)\n"
           "  --rounds N             stop after N finished rounds\n"
           "  --seconds N            stop after N seconds of game time\n"
           "  --frames N             stop after N frames\n"
           "  --screenshot FILE      write the last frame to FILE as PNG (with --frames N)\n"
           "  --replay FILE          play back a recorded round (the data folder's replays/);\n"
           "                         headless it prints the round's summary again, in a\n"
           "                         window keys 1, 2 and 4 set the speed, Space pauses\n"
           "  --stats                print where the start-up time went, up to the first\n"
           "                         frame, as one JSON line on stderr; add frame times, draw\n"
           "                         calls, triangles and allocations to the summaries;\n"
           "                         with --replay, the recorded round's frame times too\n";
}

bool StartsFullScreen(const CommandLine& options, int storedChoice) {
    return options.screenModeGiven ? options.fullscreen : storedChoice == 1;
}

} // namespace skylorn
