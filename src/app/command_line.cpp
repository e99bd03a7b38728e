/*
 * Turns the argument list, then the environment, into a CommandLineResult that holds either the
 * options or the first error as a line of text. A Parser serves one call: run() takes options from
 * left to right, each pulling its own value off the list, then reads the variables of looks whose
 * flags were not given, and last tests options against each other. A stage starts only while no
 * error is recorded. The looks for developers come from one table that both the flag pass and the
 * environment pass use, so a value is read and refused in the same words either way.
 */
#include "app/command_line.h"

#include "app/preview/MainMenuPreview.h"
#include "core/number_text.h"
#include "core/printable_text.h"
#include "net/service_origin.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace skylorn {

namespace {

// The whole text must be the number. For "12x" from_chars stops at the x, short of the end, and
// the result is empty; a value too large for T is refused through the error code. Leading spaces
// and a plus sign are not accepted, nor is a minus sign for an unsigned T.
template <class T> std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// number<float>() picks this specialization, so it has to stand before that first use. It leaves
// range and finiteness to the caller.
template <> std::optional<float> parseNumber<float>(std::string_view text) {
    return sky::parseFloat(text);
}

// An argument as the one-line error shows it: a line break or a terminal code in it stays
// visible instead of acting.
std::string quoted(std::string_view argument) {
    return "'" + sky::printableText(argument) + "'";
}

// A look for developers: its flag, the environment variable that asks for it as well, what
// a good value is, and how the value is read (false: it names nothing).
struct Look {
    std::string_view flag;
    std::string_view variable;
    // When false, the flag leaves the next argument alone and read gets an empty view.
    bool takesValue;
    // Completes the error "<flag or variable> needs ..., not '<value>'", so it has to read as a
    // noun phrase.
    std::string_view needs;
    bool (*read)(PreviewOptions&, std::string_view);
};

// A row's index is also its index in m_lookGiven. The lambdas capture nothing, which lets them
// become plain function pointers and the table stay constexpr.
constexpr std::array<Look, 6> kLooks{{
    {"--main-panel", "SKYLORN_MAIN_PANEL", true, "a main-menu panel from 0 to 10, or 12",
     [](PreviewOptions& o, std::string_view v) {
         // The parse result is stored before it is tested, so a refused value leaves the option
         // empty and the caller reports the error.
         o.mainPanel = ParseMainMenuPanel(v);
         return o.mainPanel.has_value();
     }},
    {"--menu-preview", "SKYLORN_MENU_PREVIEW", true,
     "an arena panel from 0 to 9, then a language code (ENG, POR-BRA, ESP, FRA, ITA)",
     [](PreviewOptions& o, std::string_view v) {
         o.menuPanel = ParseMenuPreview(v);
         return o.menuPanel.has_value();
     }},
    {"--view", "SKYLORN_VIEW", true, "words separated by commas",
     [](PreviewOptions& o, std::string_view v) {
         // The words are not checked here, so this look refuses no value.
         o.view = v;
         return true;
     }},
    {"--round-preview", "SKYLORN_ROUND_PREVIEW", true, "blink or abduct",
     [](PreviewOptions& o, std::string_view v) {
         o.roundLook = ParseRoundLook(v);
         return o.roundLook.has_value();
     }},
    {"--robots-preview", "SKYLORN_ROBOTS_PREVIEW", false, "",
     [](PreviewOptions& o, std::string_view) {
         o.robots = true; // any value of the variable asks for them
         return true;
     }},
    {"--services-screen", "SKYLORN_SERVICES_SCREEN", true, "signin, leaderboards or achievements",
     [](PreviewOptions& o, std::string_view v) {
         o.serviceScreen = ParseServiceScreen(v);
         return o.serviceScreen.has_value();
     }},
}};

// Walks the arguments, then the environment; the first problem found becomes the one-line
// error.
class Parser {
public:
    // Keeps a view and a reference, not copies: the arguments and the environment function must
    // outlive the parser.
    Parser(std::span<const std::string_view> args, const Environment& environment)
        : m_args(args), m_environment(environment) {}

    CommandLineResult run() {
        while (m_next < m_args.size() && m_result.error.empty()) {
            // m_next moves past the name before option() runs, so argument() finds the value
            // there. With "--stage 2 --stats", option("--stage") starts with m_next at 1, takes
            // "2" and leaves 2, the place of "--stats".
            option(m_args[m_next++]);
        }
        if (m_result.error.empty()) {
            readEnvironment();
        }
        // These checks look only at options the environment cannot set, so running them last
        // decides just which error is reported first.
        if (m_result.error.empty()) {
            checkCombinations();
        }
        // After an error the options still hold what was read up to then, so a caller has to test
        // error before using them.
        return m_result;
    }

private:
    // Names match exactly, so "--stage=2" is an unknown option. When an option with a plain value
    // is repeated, the later one overwrites the earlier.
    void option(std::string_view name) {
        CommandLine& o = m_result.options;
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still turns the
            // result into an error.
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--list-components") {
            o.listComponents = true;
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
            o.screenModeGiven = true;
        } else if (name == "--windowed") {
            // False is already the default; screenModeGiven is what lets StartsFullScreen() tell
            // an explicit --windowed from no choice at all. Of --fullscreen and --windowed the
            // last one given wins.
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
            // An empty stage means number() has already recorded its error, so only a number that
            // was read is tested for range: "0" and "4" get this far and are refused here.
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
        } else if (name == "--services-url") {
            if (const auto value = argument(name)) {
                // The origin serves only as a test of the address. What is stored is the text as
                // typed.
                if (sky::serviceOrigin(std::string(*value)).empty()) {
                    fail(std::string(name) + " needs an http:// or https:// address with a host");
                } else {
                    o.servicesUrl = std::string(*value);
                }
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
            // Zero is a valid seed. "-1" is refused instead of wrapping to a huge number, because
            // the unsigned parse takes no sign.
            o.seed = number<std::uint64_t>(name, "a whole number");
        } else if (name == "--frames") {
            o.frames = number<int>(name, "a positive whole number");
            if (o.frames && *o.frames <= 0) {
                fail(std::string(name) + " needs a positive whole number");
            }
        } else if (name == "--seconds") {
            o.seconds = number<float>(name, "a positive number of seconds");
            // Infinity would pass the comparison alone and make a limit that is never reached, so
            // the value must be finite too.
            if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds > 0.0f)) {
                fail(std::string(name) + " needs a positive number of seconds");
            }
        } else if (!lookFlag(name)) {
            fail("unknown option " + quoted(name));
        }
    }

    // True means the name is a look's flag, even when its value was missing or refused; the error
    // is recorded by then. False lets option() report an unknown name.
    bool lookFlag(std::string_view name) {
        for (std::size_t i = 0; i < kLooks.size(); ++i) {
            const Look& look = kLooks[i];
            if (name != look.flag) {
                continue;
            }
            // Set before the value is read: from here on the look's variable is ignored.
            m_lookGiven[i] = true;
            // A look without a value gets a present but empty view, not an empty optional, so the
            // test below still calls its reader. An empty optional means argument() failed and has
            // said so.
            const std::optional<std::string_view> value =
                look.takesValue ? argument(name) : std::string_view();
            if (value && !look.read(m_result.options.previews, *value)) {
                fail(std::string(name) + " needs " + std::string(look.needs) + ", not " +
                     quoted(*value));
            }
            return true;
        }
        return false;
    }

    // A variable left empty counts as not set; a flag given wins over its variable. Asking
    // for help or the version reads none, so that a bad one does not hide them.
    void readEnvironment() {
        const CommandLine& o = m_result.options;
        // The environment may be an empty function, the default of parseCommandLine(), and calling
        // that would throw.
        if (!m_environment || o.help || o.version || o.listComponents) {
            return;
        }
        for (std::size_t i = 0; i < kLooks.size(); ++i) {
            const Look& look = kLooks[i];
            // The variable of a look already given by flag is not even fetched, so a bad value in
            // it cannot fail the run.
            const std::optional<std::string> value =
                m_lookGiven[i] ? std::nullopt : m_environment(look.variable);
            // For --robots-preview any text that is not empty counts, so a variable set to "0"
            // turns it on as well.
            if (value && !value->empty() && !look.read(m_result.options.previews, *value)) {
                fail(std::string(look.variable) + " needs " + std::string(look.needs) + ", not " +
                     quoted(std::string_view(*value)));
            }
        }
    }

    // Takes the next argument as the value of `name`, or records an error and leaves it in place.
    // Two leading dashes mark another option, so "--data-dir --stats" is a missing value; a path
    // that starts so has to be written as "./--name". One dash passes, so "--stage -5" is read as
    // a number and refused for its range.
    std::optional<std::string_view> argument(std::string_view name) {
        if (m_next >= m_args.size() || m_args[m_next].empty() || m_args[m_next].starts_with("--")) {
            fail(std::string(name) + " needs a value");
            return std::nullopt;
        }
        return m_args[m_next++];
    }

    // Empty for a missing value and for an unreadable one, with the error recorded in both cases,
    // so callers add only their range checks.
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

    // Checks run on after a failure and fail() keeps the first message, so their order sets which
    // conflict is named: --menus with both --stage and --daily reports --stage.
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
        // A daily round cannot be played again, so a second one would be waited for ever.
        if (o.daily && o.rounds && *o.rounds > 1) {
            fail("--daily plays the day's one round; --rounds can only be 1 with it");
        }
        // The optional ones count by presence, not by value: "--seed 0" conflicts with --replay
        // too.
        if (o.replay && (o.autoplay || o.menus || o.stage || o.rounds || o.seed || o.daily)) {
            fail("--replay plays the recorded round as it was; it takes no --autoplay, --menus, "
                 "--stage, --daily, --rounds or --seed");
        }
        // Without a last frame the picture would wait for ever.
        if (o.screenshot && !o.frames && !o.seconds) {
            fail("--screenshot needs --frames N (or --seconds N) to know which frame to write");
        }
    }

    // Keeps the first message and drops later ones. The error text doubles as the stop signal for
    // run(), so a message must not be empty.
    void fail(std::string message) {
        if (m_result.error.empty()) {
            m_result.error = std::move(message);
        }
    }

    std::span<const std::string_view> m_args;
    const Environment& m_environment;
    // Index of the first argument not yet taken.
    std::size_t m_next = 0;
    // By index in kLooks: the looks whose flag was on the command line.
    std::array<bool, kLooks.size()> m_lookGiven{};
    CommandLineResult m_result;
};

} // namespace

// The name is copied because getenv needs a terminated string, which a view does not promise. The
// value is copied because later changes to the environment may overwrite getenv's storage. A
// variable set to nothing comes back as an empty string, not as an absent one.
Environment processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        if (const char* value = std::getenv(std::string(name).c_str())) {
            return std::string(value);
        }
        return std::nullopt;
    };
}

CommandLineResult parseCommandLine(std::span<const std::string_view> args,
                                   const Environment& environment) {
    return Parser(args, environment).run();
}

// Written by hand, apart from the parser: a new option needs its lines here as well as its branch
// in option() or its row in kLooks.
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
           "  --services-url URL     use the game-services server at URL (http:// or https://)\n"
           "                         instead of the account on this machine\n"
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
           "                         with --replay, the recorded round's frame times too\n"
           "\n"
           "Looks for developers, each also asked for by the environment variable in\n"
           "brackets (a flag wins over its variable):\n"
           "  --main-panel N         the main menu, flown to panel N: 0 title, 1 play mode,\n"
           "                         2 stage, 3 settings, 4 options, 5 power-up, 6 character,\n"
           "                         7 robot skin, 8 scores, 9 statistics, 10 information,\n"
           "                         12 the quit question, 13 how to play\n"
           "                         [SKYLORN_MAIN_PANEL]\n"
           "  --menu-preview \"P L\"   arena panel P (1 game over, 3 settings, 5 power-up,\n"
           "                         8 quit question, 9 pause) over a held round, in language\n"
           "                         L: ENG, POR-BRA, ESP, FRA or ITA [SKYLORN_MENU_PREVIEW]\n"
           "  --view LIST            the arena's content without a round, words separated by\n"
           "                         commas: stage1 to stage3, char1 to char8, intro,\n"
           "                         characters, shield, or a clip they play [SKYLORN_VIEW]\n"
           "  --round-preview LOOK   blink or abduct: the character so from a second into\n"
           "                         play [SKYLORN_ROUND_PREVIEW]\n"
           "  --robots-preview       the five robots at work [SKYLORN_ROBOTS_PREVIEW]\n"
           "  --services-screen S    signin, leaderboards or achievements, open over the\n"
           "                         arena from its start [SKYLORN_SERVICES_SCREEN]\n";
}

// With --windowed and a stored 1 the answer is false; with neither flag the same 1 gives true, and
// 0 or 2 gives false.
bool StartsFullScreen(const CommandLine& options, int storedChoice) {
    return options.screenModeGiven ? options.fullscreen : storedChoice == 1;
}

} // namespace skylorn
