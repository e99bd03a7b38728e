// The replays folder keeps the last 20 rounds and each stage and mode's best round.
#include "app/replay_shelf.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

using skylorn::ReplayFile;

// Builds a small replay whose index can be recovered from its header: the round is stored as i +
// 1, and recordings are a minute apart, so a higher index is always the later one.
ReplayFile Round(int i, int stage, int mode, int score) {
    ReplayFile file;
    file.header.gameVersion = SKYLORN_VERSION;
    file.header.recordedAt = 1798761600 + i * 60;
    file.header.round = i + 1;
    file.header.stage = stage;
    file.header.mode = mode;
    file.header.score = score;
    skylorn::ReplayFrameWriter writer(file);
    for (int f = 0; f < 10; ++f) {
        writer.write(ReplayFile::kFixedStep, {}, {});
    }
    // Copied after the loop because the writer raises the count as it writes; taken earlier, the
    // header would not match the ten frames.
    file.header.frames = file.frameCount;
    return file;
}

// Identifies files by what their headers say, not by their names, and turns each round number back
// into the index given to Round. A file that cannot be read fails the test but does not stop the
// count.
std::set<int> RoundsKept(const std::filesystem::path& folder) {
    std::set<int> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const skylorn::ReplayReadResult read = skylorn::ReadReplayFile(entry.path());
        EXPECT_TRUE(read.file) << read.error;
        if (read.file) {
            kept.insert(read.file->header.round - 1);
        }
    }
    return kept;
}

TEST(ReplayShelf, KeepsTheLastTwentyAndEachBest) {
    skytest::TempFolder data;
    skylorn::ReplayShelf shelf(data.path() / "replays");
    // Round 0 is stage 1's best and round 1 the daily best of stage 2, long before the last
    // twenty; round 2 ties round 0 later and does not replace it.
    struct Played {
        int stage;
        int mode;
        int score;
    };
    std::vector<Played> played = {{0, 0, 50}, {1, 1, 40}, {0, 0, 50}};
    for (int i = 3; i < 34; ++i) {
        // Spreads 31 more rounds over the stages, with each seventh index daily and scores from 0
        // to 9. Index 14, for example, is stage 2, daily, with a score of 4. None can beat the 50
        // and 40 set above.
        played.push_back({i % 3, i % 7 == 0 ? 1 : 0, i % 10});
    }
    for (std::size_t i = 0; i < played.size(); ++i) {
        const auto path =
            shelf.put(Round(int(i), played[i].stage, played[i].mode, played[i].score));
        ASSERT_TRUE(path);
        EXPECT_EQ(path->parent_path(), data.path() / "replays");
    }
    // 34 rounds are put, so the last twenty are 14 to 33. Indexes 0 and 1 stay as bests; index 2
    // only ties and is too old to stay otherwise.
    std::set<int> expected = {0, 1};
    for (int i = 14; i < 34; ++i) {
        expected.insert(i);
    }
    // Stage 3's normal best (9) and daily best fall among older rounds too.
    int bestDaily3 = -1;
    int bestNormal3 = -1;
    // The strict comparison keeps the earliest of equal scores, the same rule the shelf follows
    // for ties.
    for (std::size_t i = 3; i < played.size(); ++i) {
        if (played[i].stage == 2 && played[i].mode == 1 &&
            (bestDaily3 < 0 || played[i].score > played[std::size_t(bestDaily3)].score)) {
            bestDaily3 = int(i);
        }
        if (played[i].stage == 2 && played[i].mode == 0 &&
            (bestNormal3 < 0 || played[i].score > played[std::size_t(bestNormal3)].score)) {
            bestNormal3 = int(i);
        }
    }
    int bestDaily1 = -1;
    int bestNormal2 = -1;
    for (std::size_t i = 3; i < played.size(); ++i) {
        if (played[i].stage == 0 && played[i].mode == 1 &&
            (bestDaily1 < 0 || played[i].score > played[std::size_t(bestDaily1)].score)) {
            bestDaily1 = int(i);
        }
        if (played[i].stage == 1 && played[i].mode == 0 &&
            (bestNormal2 < 0 || played[i].score > played[std::size_t(bestNormal2)].score)) {
            bestNormal2 = int(i);
        }
    }
    // These come out as 14, 29, 21 and 19. All lie within the last twenty, so the set ends with 22
    // indexes.
    for (const int best : {bestDaily3, bestNormal3, bestDaily1, bestNormal2}) {
        if (best >= 0) {
            expected.insert(best);
        }
    }
    EXPECT_EQ(RoundsKept(data.path() / "replays"), expected);
}

TEST(ReplayShelf, AFileThatIsNoReplayIsLeftAlone) {
    skytest::TempFolder data;
    const auto folder = data.path() / "replays";
    std::filesystem::create_directories(folder);
    // Carries the shelf's own extension, so the name cannot tell it from a replay; only its
    // contents can.
    const auto stranger = folder / ("notes" + std::string(skylorn::ReplayShelf::kExtension));
    std::ofstream(stranger) << "not a replay";
    skylorn::ReplayShelf shelf(folder);
    // 25 rounds are more than the shelf keeps, so old files have to be removed while the stranger
    // lies among them. Equal scores leave the first round as the best.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(shelf.put(Round(i, 0, 0, 1)));
    }
    EXPECT_TRUE(std::filesystem::exists(stranger));
    const skylorn::ReplayReadResult read = skylorn::ReadReplayFile(stranger);
    EXPECT_FALSE(read.file);
    EXPECT_NE(read.error.find("not a Skylorn replay"), std::string::npos) << read.error;
}

} // namespace
