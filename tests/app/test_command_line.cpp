#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skylorn {
namespace {

CommandLineResult parse(std::vector<std::string_view> args) {
    return parseCommandLine(args);
}

TEST(CommandLine, NoArgumentsOpensTheGameWindowed) {
    const CommandLineResult r = parse({});
    EXPECT_TRUE(r.error.empty());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.fullscreen);
    EXPECT_FALSE(r.options.screenshot);
    EXPECT_FALSE(r.options.seconds);
}

TEST(CommandLine, ReadsEveryOptionWithItsValue) {
    const CommandLineResult r =
        parse({"--fullscreen", "--data-dir", "/tmp/sky", "--services-dir", "/tmp/account", "--seed",
               "42", "--seconds", "12.5", "--screenshot", "shot.png", "--frames", "30", "--version",
               "--stats"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    const CommandLine& o = r.options;
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/sky"));
    EXPECT_EQ(o.servicesDir, std::filesystem::path("/tmp/account"));
    EXPECT_EQ(o.seed, 42u);
    EXPECT_FLOAT_EQ(o.seconds.value_or(0.0f), 12.5f);
    EXPECT_EQ(o.screenshot, std::filesystem::path("shot.png"));
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.stats);
}

TEST(CommandLine, ReadsThePilotTheStageTheRoundsAndTheStats) {
    const CommandLineResult r =
        parse({"--headless", "--autoplay", "--stage", "3", "--rounds", "10", "--stats"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.stage, 3);
    EXPECT_EQ(r.options.rounds, 10);
    EXPECT_TRUE(r.options.stats);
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

TEST(CommandLine, TheLaterOfFullscreenAndWindowedWins) {
    EXPECT_FALSE(parse({"--fullscreen", "--windowed"}).options.fullscreen);
    EXPECT_TRUE(parse({"--windowed", "--fullscreen"}).options.fullscreen);
}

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

TEST(CommandLine, BadArgumentsGiveOneLineNamingTheProblem) {
    struct Case {
        std::vector<std::string_view> args;
        std::string mentions;
    };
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
        {{"--screenshot", "a.png", "--headless"}, "--headless"},
        {{"--screenshot", "a.png"}, "--frames"},
        {{"--stage", "0"}, "--stage"},
        {{"--stage", "4"}, "--stage"},
        {{"--stage", "two"}, "two"},
        {{"--rounds", "0"}, "--rounds"},
        {{"--menus", "--stage", "2"}, "--stage"},
        // What is quoted back stays one line that a terminal shows as it is.
        {{"--stage", "1\n2"}, "not '1\\n2'"},
        {{"--\x1b[2J"}, "'--\\x1b[2J'"},
        {{"--seed", "\xff"}, "not '\\xff'"},
    };
    for (const Case& c : cases) {
        const CommandLineResult r = parse(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << "error '" << r.error << "' for " << c.args.front();
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLine, AScreenshotAfterSomeSecondsKnowsItsLastFrame) {
    EXPECT_EQ(parse({"--screenshot", "a.png", "--seconds", "2"}).error, "");
}

TEST(CommandLine, UsageNamesEveryFlag) {
    const std::string usage = commandLineUsage();
    for (const char* flag :
         {"--help", "--version", "--list-components", "--fullscreen", "--windowed", "--data-dir",
          "--services-dir", "--seed", "--headless", "--seconds", "--screenshot", "--frames",
          "--autoplay", "--menus", "--stage", "--rounds", "--stats"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

} // namespace
} // namespace skylorn
