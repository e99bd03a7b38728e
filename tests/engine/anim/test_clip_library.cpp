/*
 * Loads clip files into a ClipLibrary and checks both what is read and how bad content is
 * reported. The good path reads a shared asset file, then samples tracks at chosen times. The
 * error path runs loadFile or clip in a child process that must exit with code 3 and print a
 * matching message, or calls tryLoadFile, which returns the message and lets the process go on.
 * Malformed files come from a parameterised fixture that writes one text per case to the temporary
 * folder and removes it afterwards.
 */
#include "core/maths.h"
#include "engine/anim/clip_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using sky::WrapMode;

// The environment variable, when set, wins over the folder compiled in, so the same binary can run
// against assets in another place.
std::string assetPath(const std::string& relative) {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return std::string(dir ? dir : SKYLORN_ASSET_DIR) + "/" + relative;
}

TEST(ClipLibrary, LoadsEveryClipOfTheTestFile) {
    sky::ClipLibrary library;
    library.loadFile(assetPath("clips/test_clips.json"));
    ASSERT_EQ(library.size(), 2u);

    const sky::AnimationClip& bob = library.clip("test_bob");
    EXPECT_FLOAT_EQ(bob.length(), 1.0f);
    EXPECT_EQ(bob.wrapMode(), WrapMode::Loop);
    const sky::JointTrack& root = *bob.findTrack("");
    EXPECT_NEAR(sky::AnimationClip::sample(root.position, 0.25f).y, 0.5f, 1e-6f);
    const sky::JointTrack& middle = *bob.findTrack("joint_base/joint_middle");
    // Rotations are compared by the angle between them, not component by component, which leaves
    // room for rounding in the Euler conversion.
    EXPECT_LT(sky::angle(sky::AnimationClip::sample(middle.rotation, 0.5f),
                         sky::euler(0.0f, 45.0f, 0.0f)),
              0.05f); // Euler degrees in the file

    const sky::AnimationClip& swell = library.clip("test_swell");
    EXPECT_FLOAT_EQ(swell.length(), 0.5f); // no length given: the last key's time
    EXPECT_EQ(swell.wrapMode(), WrapMode::Default);
    const sky::JointTrack& base = *swell.findTrack("joint_base");
    EXPECT_EQ(sky::AnimationClip::sample(base.scale, 0.5f), sky::Vec3(2.0f));
    EXPECT_LT(sky::angle(sky::AnimationClip::sample(base.rotation, 0.5f),
                         sky::angleAxis(90.0f, sky::kForward)),
              0.05f);
    // A plain lookup answers a missing name with null, whereas clip() in the next test treats it
    // as a content error.
    EXPECT_EQ(library.find("test_missing"), nullptr);
}

TEST(ClipLibrary, MissingFileOrClipIsAContentErrorNamingIt) {
    sky::ClipLibrary library;
    EXPECT_EXIT(library.loadFile(assetPath("clips/no_such_file.json")),
                ::testing::ExitedWithCode(3), "no_such_file.json");
    // The failed load above ran in a child process, so this library is still empty and can take
    // the file now.
    library.loadFile(assetPath("clips/test_clips.json"));
    EXPECT_EXIT(library.clip("bot_01_wlak"), ::testing::ExitedWithCode(3), "bot_01_wlak");
}

// A clip whose first position key is `depth` arrays deep.
std::string clipNested(int depth) {
    // Opens and closes the same number of brackets, so the text stays valid JSON at any depth.
    // clipNested(2) gives "position": [[]], a key list holding one empty key.
    return R"({ "clips": [ { "name": "walk", "joints": { "": { "position": )" +
           std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']') +
           " } } } ] }";
}

TEST(ClipLibrary, AFolderInPlaceOfAFileIsAContentErrorNamingIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "skylorn_clips_folder.json";
    // The name ends in .json, so only the kind of the path tells it from a clip file. A folder
    // left by an earlier run does no harm, since create_directories accepts one that exists.
    std::filesystem::create_directories(folder);
    sky::ClipLibrary library;
    // The pattern is anchored at both ends, so nothing else may be printed before or after the
    // message.
    EXPECT_EXIT(
        library.loadFile(folder.string()), ::testing::ExitedWithCode(3),
        "^skylorn: content error: clip file \".*skylorn_clips_folder.json\" is not a file\n$");
    std::filesystem::remove(folder);
}

TEST(ClipLibrary, TheNonStoppingLoadHandsBackTheError) {
    sky::ClipLibrary library;
    EXPECT_EQ(library.tryLoadFile(assetPath("clips/test_clips.json")), std::nullopt);
    EXPECT_EQ(library.size(), 2u);
    // Loading the same file into the same library again makes its names collide, which shows that
    // duplicates are looked for across loads and not just within one file.
    const std::optional<std::string> error =
        library.tryLoadFile(assetPath("clips/test_clips.json"));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("clip \"test_bob\" is defined twice"), std::string::npos) << *error;
    EXPECT_EQ(library.tryLoadFile(assetPath("clips/none.json")),
              "clip file \"" + assetPath("clips/none.json") + "\" does not exist");
}

// The name serves as the test's suffix and as part of its file name, so it must be unique and made
// of letters and digits. The message is a regular expression, which is why brackets in it are
// escaped.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* message; // what the error must name
};

// Gives each case its own file, named after the case, so cases run at the same time do not
// overwrite each other's text.
class BrokenClipFile : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        m_path = (std::filesystem::temp_directory_path() /
                  ("skylorn_clips_" + std::string(GetParam().name) + ".json"))
                     .string();
        std::ofstream(m_path) << GetParam().text;
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    std::string m_path;
};

TEST_P(BrokenClipFile, IsAContentErrorNamingWhatIsWrong) {
    sky::ClipLibrary library;
    EXPECT_EXIT(library.loadFile(m_path), ::testing::ExitedWithCode(3), GetParam().message);
}

// Some cases sit just past a limit. 3.4e39 and 1e39 are valid JSON numbers, but a float ends near
// 3.4e38, so both are refused. NoLength has neither a length nor a key to take one from.
// DeepKeyInTheMessage adds 90 arrays to the 5 levels around them, 95 in all, so it passes the
// limit of 100 and fails later as a malformed key; NestedDeep, with 20000, is stopped by the limit
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenClipFile,
    ::testing::Values(
        BrokenCase{"NotJson", "{ \"clips\": [ ", "skylorn_clips_NotJson.json.*not valid JSON"},
        BrokenCase{"NoClipsArray", "{ \"clip\": [] }", "needs a \"clips\" array"},
        BrokenCase{"NamelessClip", "{ \"clips\": [ { \"length\": 1 } ] }", "needs a \"name\""},
        BrokenCase{"ShortKey",
                   R"({ "clips": [ { "name": "walk", "joints": { "leg": {
                        "position": [[0, 1, 2]] } } } ] })",
                   "clip \"walk\", joint \"leg\": position keys: key 0 .* needs 4 numbers"},
        BrokenCase{"MisspeltChannel",
                   R"({ "clips": [ { "name": "walk", "joints": { "": {
                        "postion": [[0, 1, 2, 3]] } } } ] })",
                   "joint \"\": unknown channel \"postion\""},
        BrokenCase{"KeyPastLength",
                   R"({ "clips": [ { "name": "walk", "length": 1, "joints": { "": {
                        "position": [[2, 1, 2, 3]] } } } ] })",
                   "clip \"walk\", joint \"\": key time 2.* outside"},
        BrokenCase{"BadWrapMode", R"({ "clips": [ { "name": "walk", "wrapMode": "Looop" } ] })",
                   "wrapMode \"Looop\""},
        BrokenCase{"NoLength", R"({ "clips": [ { "name": "walk" } ] })", "walk.*no length"},
        BrokenCase{"SameNameTwice",
                   R"({ "clips": [ { "name": "walk", "length": 1 },
                                   { "name": "walk", "length": 2 } ] })",
                   "clip \"walk\" is defined twice"},
        BrokenCase{"LengthPastAFloat", R"({ "clips": [ { "name": "walk", "length": 3.4e39 } ] })",
                   "clip \"walk\": length must be a number of seconds above 0"},
        BrokenCase{"KeyPastAFloat",
                   R"({ "clips": [ { "name": "walk", "joints": { "": {
                        "scale": [[0, 1, 1, 1], [1, 1e39, 1, 1]] } } } ] })",
                   "scale keys: key 1 .* needs 4 numbers"},
        BrokenCase{"NestedDeep", clipNested(20000),
                   "NestedDeep.json\" nests arrays and objects deeper than 100 levels"},
        BrokenCase{"DeepKeyInTheMessage", clipNested(90), "key 0 \\[\\[\\[.* needs 4 numbers"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
