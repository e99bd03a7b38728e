/*
 * Feeds argument lists, and where needed a made-up environment, to parseCommandLine and checks the
 * options or the error that come back. Both travel in one CommandLineResult: an empty error means
 * the options can be read, so tests that expect success check the error first. Flags are read with
 * their values, then the looks may also come from variables, with a flag taking precedence.
 * Failures are compared by a fragment of the message, which leaves the rest of the wording free to
 * change.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace skylorn {
namespace {

// For tests that do not concern variables: the environment is left to parseCommandLine's default.
// Tests of the looks use the overload below, which supplies every lookup itself.
CommandLineResult parse(std::vector<std::string_view> args) {
    return parseCommandLine(args);
}

// The arguments with these environment variables set, and no other.
CommandLineResult parse(std::vector<std::string_view> args,
                        std::map<std::string, std::string, std::less<>> variables) {
    // The map is captured by value, so the lookup owns what it reads. A missing name gives nullopt
    // while a name set to nothing gives an empty string, a difference the tests of empty variables
    // depend on. The transparent std::less<> lets find take the string_view without building a
    // string.
    return parseCommandLine(args, [variables](std::string_view name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    });
}

TEST(CommandLine, NoArgumentsOpensTheGameWindowed) {
    const CommandLineResult r = parse({});
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.fullscreen);
    // Screenshot and seconds are optionals, so this checks that no value was given rather than
    // that the value is zero.
    EXPECT_FALSE(r.options.screenshot);
    EXPECT_FALSE(r.options.seconds);
}

TEST(CommandLine, ReadsEveryOptionWithItsValue) {
    const CommandLineResult r =
        parse({"--fullscreen", "--data-dir", "/tmp/sky", "--services-dir", "/tmp/account", "--seed",
               "42", "--seconds", "12.5", "--screenshot", "shot.png", "--frames", "30", "--version",
               "--stats"});
    // An ASSERT, since the options mean little after a failed parse; the message is printed to
    // show which argument was refused.
    ASSERT_TRUE(r.error.empty()) << r.error;
    const CommandLine& o = r.options;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/sky"));
    EXPECT_EQ(o.servicesDir, std::filesystem::path("/tmp/account"));
    EXPECT_EQ(parse({"--services-url", "https://scores.example.org"}).options.servicesUrl,
              "https://scores.example.org");
    EXPECT_EQ(o.seed, 42u);
    // value_or turns a missing value into 0, which fails the comparison with 12.5 instead of
    // reading an empty optional.
    EXPECT_FLOAT_EQ(o.seconds.value_or(0.0f), 12.5f);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.stats);
}

TEST(CommandLine, ReadsThePilotTheStageTheRoundsAndTheStats) {
    // Rounds are bounded here by --rounds alone: a headless pilot needs neither --seconds nor
    // --frames to be accepted.
    const CommandLineResult r =
        parse({"--headless", "--autoplay", "--stage", "3", "--rounds", "10", "--stats"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.stage, 3);
    EXPECT_EQ(r.options.rounds, 10);
    EXPECT_TRUE(r.options.stats);
    // The same options with no flags, to show that the values above come from the arguments and
    // not from defaults.
    const CommandLine plain = parse({}).options;
    EXPECT_FALSE(plain.autoplay);
    EXPECT_FALSE(plain.stage);
    EXPECT_FALSE(plain.rounds);
    EXPECT_FALSE(plain.stats);
    const CommandLineResult demo = parse({"--autoplay"}); // a window the pilot plays in
    EXPECT_TRUE(demo.error.empty()) << demo.error;
    EXPECT_TRUE(demo.options.autoplay);
}

TEST(CommandLine, ListComponentsIsAskedOnlyByItsFlag) {
    EXPECT_FALSE(parse({"--headless"}).options.listComponents);
    const CommandLineResult r = parse({"--list-components"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.listComponents);
}

// Both flags write one option in the order they are read, so a launcher's default can be
// overridden by appending the opposite flag.
TEST(CommandLine, TheLaterOfFullscreenAndWindowedWins) {
    EXPECT_FALSE(parse({"--fullscreen", "--windowed"}).options.fullscreen);
    EXPECT_TRUE(parse({"--windowed", "--fullscreen"}).options.fullscreen);
}

// The options must tell a missing flag from --windowed, although fullscreen is false for both.
// With 1 stored, no arguments start full screen and --windowed starts in a window. When both flags
// are given, the later one still decides and the stored choice is ignored.
TEST(CommandLine, TheStoredFullScreenChoiceCountsOnlyWithoutAScreenFlag) {
    const struct {
        std::vector<std::string_view> args;
        int stored;
        bool fullScreen;
    } cases[] = {
        {{}, 0, false},
        {{}, 1, true},
        {{"--windowed"}, 1, false},
        {{"--fullscreen"}, 0, true},
        {{"--fullscreen", "--windowed"}, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartsFullScreen(parse(c.args).options, c.stored), c.fullScreen)
            << c.args.size() << " flags, stored " << c.stored;
    }
}

// Each row is a command line that must be refused, with text its message must contain. For a
// missing or out-of-range value that is usually the flag; for text that cannot be read as a number
// it is the text itself, as with '12abc', where the digits in front do not count as 12.
TEST(CommandLine, BadArgumentsGiveOneLineNamingTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string mentions;
    };
    // Several rows mark the edge of a rule. A flag is not taken as the value of the one before it,
    // so "--seconds --headless" reports --seconds. Stage 3 is accepted in an earlier test while 0
    // and 4 are refused here. The port 99999 is above the highest possible, 65535. Some rows hold
    // flags that are valid alone but not together, such as --daily with --rounds.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"play"}, "play"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-3"}, "-3"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "--headless"}, "--seconds"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "2.5"}, "2.5"},
        {{"--data-dir"}, "--data-dir"},
        {{"--services-dir", "--headless"}, "--services-dir"},
        {{"--services-url", "ftp://127.0.0.1"}, "--services-url"},
        {{"--services-url", "127.0.0.1:8427"}, "--services-url"},
        {{"--services-url", "http://host:99999"}, "--services-url"},
        {{"--screenshot", "a.png", "--headless"}, "--headless"},
        {{"--screenshot", "a.png"}, "--frames"},
        {{"--stage", "0"}, "--stage"},
        {{"--stage", "4"}, "--stage"},
        {{"--stage", "two"}, "two"},
        {{"--rounds", "0"}, "--rounds"},
        {{"--menus", "--stage", "2"}, "--stage"},
        {{"--daily", "--rounds", "2"}, "--rounds"},
        // What is quoted back stays one line that a terminal shows as it is.
        {{"--stage", "1\n2"}, "not '1\\n2'"},
        {{"--\x1b[2J"}, "'--\\x1b[2J'"},
        {{"--seed", "\xff"}, "not '\\xff'"},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = parse(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "error '" << r.error << "' for " << c.args.front();
        // Matters most for the row whose argument holds a line break: it must come back as a
        // backslash and an n, or the message would spread over two lines.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// A bare --screenshot is refused above for want of --frames; a length in seconds is enough to say
// when the run ends, so this line is accepted.
TEST(CommandLine, AScreenshotAfterSomeSecondsKnowsItsLastFrame) {
    EXPECT_EQ(parse({"--screenshot", "a.png", "--seconds", "2"}).error, "");
}

// The list is kept by hand, so a new flag or variable has to be added here to be covered. The
// search is for plain text anywhere in the usage and says nothing of order or description.
TEST(CommandLine, UsageNamesEveryFlag) {
    const std::string usage = commandLineUsage();
    for (const char* flag : {"--help",
                             "--version",
                             "--list-components",
                             "--fullscreen",
                             "--windowed",
                             "--data-dir",
                             "--services-dir",
                             "--services-url",
                             "--seed",
                             "--headless",
                             "--seconds",
                             "--screenshot",
                             "--frames",
                             "--autoplay",
                             "--menus",
                             "--stage",
                             "--rounds",
                             "--stats",
                             "--main-panel",
                             "--menu-preview",
                             "--view",
                             "--round-preview",
                             "--robots-preview",
                             "--services-screen",
                             "SKYLORN_MAIN_PANEL",
                             "SKYLORN_MENU_PREVIEW",
                             "SKYLORN_VIEW",
                             "SKYLORN_ROUND_PREVIEW",
                             "SKYLORN_ROBOTS_PREVIEW",
                             "SKYLORN_SERVICES_SCREEN"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

// The empty map makes every variable unset, so a look exported in the shell that runs the tests
// cannot change the result.
TEST(CommandLine, WithoutLooksTheGamePlaysAsItShips) {
    const PreviewOptions looks = parse({}, {}).options.previews;
    EXPECT_FALSE(looks.mainPanel);
    EXPECT_FALSE(looks.menuPanel);
    EXPECT_EQ(looks.view, "");
    EXPECT_FALSE(looks.robots);
    EXPECT_FALSE(looks.roundLook);
    EXPECT_FALSE(looks.serviceScreen);
}

// Each look asked for by its variable or its flag, read into the same option.
TEST(CommandLine, EveryLookIsReadFromItsVariableOrItsFlag) {
    // One row gives the same look twice, as a variable and as arguments, with one predicate that
    // must hold for both. The predicates capture nothing, which is what lets them convert to plain
    // function pointers. The robots differ from the rest: their flag takes no value, while their
    // variable is set to 1.
    struct Case {
        const char* variable;
        const char* value;
        std::vector<std::string_view> flag;
        bool (*asked)(const PreviewOptions&);
    };
    const Case cases[] = {
        {"SKYLORN_MAIN_PANEL",
         "12",
         {"--main-panel", "12"},
         [](const PreviewOptions& o) { return o.mainPanel == 12; }},
        {"SKYLORN_MENU_PREVIEW",
         "9 FRA",
         {"--menu-preview", "9 FRA"},
         [](const PreviewOptions& o) {
             // The optional is tested before it is read, because the same predicate also runs on
             // options where the look was never asked for. "9 FRA" splits into panel 9 and
             // language index 3.
             return o.menuPanel && o.menuPanel->panel == 9 && o.menuPanel->language == 3;
         }},
        {"SKYLORN_VIEW",
         "stage2,char6",
         {"--view", "stage2,char6"},
         [](const PreviewOptions& o) { return o.view == "stage2,char6"; }},
        {"SKYLORN_ROUND_PREVIEW",
         "abduct",
         {"--round-preview", "abduct"},
         [](const PreviewOptions& o) { return o.roundLook == RoundLook::Abduct; }},
        {"SKYLORN_ROBOTS_PREVIEW",
         "1",
         {"--robots-preview"},
         [](const PreviewOptions& o) { return o.robots; }},
        {"SKYLORN_SERVICES_SCREEN",
         "leaderboards",
         {"--services-screen", "leaderboards"},
         [](const PreviewOptions& o) {
             return o.serviceScreen == ServiceScreenLook::Leaderboards;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        // The variable is read alongside an ordinary flag, so the presence of arguments does not
        // switch the environment off.
        const CommandLineResult byVariable = parse({"--headless"}, {{c.variable, c.value}});
        ASSERT_EQ(byVariable.error, "");
        EXPECT_TRUE(c.asked(byVariable.options.previews));
        // The empty map leaves the flag as the only source of the look.
        const CommandLineResult byFlag = parse(c.flag, {});
        ASSERT_EQ(byFlag.error, "");
        EXPECT_TRUE(c.asked(byFlag.options.previews));
        // An empty value must neither ask for the look nor be reported as a bad one.
        const CommandLineResult empty = parse({}, {{c.variable, ""}});
        ASSERT_EQ(empty.error, "");
        EXPECT_FALSE(c.asked(empty.options.previews)) << "an empty variable counts as unset";
    }
}

// The overridden panel variable holds 99, which names no panel, yet there is no error: a variable
// whose flag is given is not held against the player. The round look has no flag here and still
// comes from its variable, so precedence is settled look by look and not for the whole
// environment.
TEST(CommandLine, AFlagWinsOverItsVariable) {
    const CommandLineResult r = parse({"--main-panel", "3", "--services-screen", "signin"},
                                      {{"SKYLORN_MAIN_PANEL", "99"},
                                       {"SKYLORN_SERVICES_SCREEN", "achievements"},
                                       {"SKYLORN_ROUND_PREVIEW", "blink"}});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.previews.mainPanel, 3);
    EXPECT_EQ(r.options.previews.serviceScreen, ServiceScreenLook::SignIn);
    EXPECT_EQ(r.options.previews.roundLook, RoundLook::Blink);
}

// The same mistake is reported under the name the player used: the variable when it came from the
// environment, the flag when it came from the arguments.
TEST(CommandLine, ALookThatNamesNothingIsOneLineNamingItsVariableOrFlag) {
    struct Case {
        std::vector<std::string_view> args;
        std::map<std::string, std::string, std::less<>> variables;
        std::string mentions;
    };
    // Main-menu panels are not one unbroken range: 11 is refused here although 3 and 12 are
    // accepted above. Language codes are matched by case, so "9 fra" fails where "9 FRA" passes.
    // The value quoted from a variable is escaped just like one from an argument.
    const std::vector<Case> cases = {
        {{}, {{"SKYLORN_MAIN_PANEL", "11"}}, "SKYLORN_MAIN_PANEL needs a main-menu panel"},
        {{}, {{"SKYLORN_MAIN_PANEL", "3x"}}, "not '3x'"},
        {{}, {{"SKYLORN_MENU_PREVIEW", "9 fra"}}, "SKYLORN_MENU_PREVIEW needs an arena panel"},
        {{}, {{"SKYLORN_MENU_PREVIEW", "10 ENG"}}, "not '10 ENG'"},
        {{}, {{"SKYLORN_ROUND_PREVIEW", "wink"}}, "SKYLORN_ROUND_PREVIEW needs blink or abduct"},
        {{}, {{"SKYLORN_SERVICES_SCREEN", "scores\n"}}, "not 'scores\\n'"},
        {{"--main-panel", "-1"}, {}, "--main-panel needs a main-menu panel"},
        {{"--menu-preview", "9 XX"}, {}, "--menu-preview needs"},
        {{"--round-preview", "--headless"}, {}, "--round-preview needs a value"},
        {{"--services-screen", "shop"}, {}, "--services-screen needs signin"},
        {{"--view"}, {}, "--view needs a value"},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = parse(c.args, c.variables);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "error '" << r.error << "' for " << c.mentions;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// A bad variable does not stand between the player and the help or the version.
TEST(CommandLine, HelpAndVersionReadNoVariable) {
    // The same bad variable is present for each flag, so an error would mean the looks were read
    // before the flag was honoured. Listing the components is treated like help and version.
    for (const std::string_view flag : {"--help", "--version", "--list-components"}) {
        const CommandLineResult r = parse({flag}, {{"SKYLORN_MAIN_PANEL", "99"}});
        EXPECT_EQ(r.error, "") << flag;
    }
}

} // namespace
} // namespace skylorn
