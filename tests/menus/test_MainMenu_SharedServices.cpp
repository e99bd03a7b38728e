// Two profiles of one player sync through one local services folder, as two devices would
// through one online account.
#include "menus/MainMenu_Navigation.h"

#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "scenes/GameState.h"
#include "scenes/MainMenuScene.h"
#include "sqlite/local_game_services.h"
#include "state/DataHolder.h"
#include "state/SavedGameRecord.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using skylorn::DataHolder;
using skylorn::MainMenu_Navigation;
using skylorn::SavedGameRecord;

constexpr float kFrame = 1.0f / 60.0f;

// One profile: its own world and menu, its own memory (DataHolder is the process's, so a
// profile brings its values in while it runs), a services client on the shared file.
struct Profile {
    sky::World world;
    double clock = 0.0; // the client's seconds, which its played time is counted in
    SavedGameRecord::Record memory{};
    MainMenu_Navigation* nav = nullptr;

    Profile(const std::filesystem::path& file, const sky::ServiceCatalog& catalog,
            SavedGameRecord::Record values)
        : memory(values) {
        sky::LocalGameServicesOptions options;
        options.file = file;
        options.playerName = "ana";
        options.acceptSignInAtOnce = true;
        options.clock = [this] { return clock; };
        world.platform().services =
            std::make_unique<sky::LocalGameServices>(std::move(options), catalog);
        world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
    }

    void enter() {
        SavedGameRecord::ToMemory(memory);
        DataHolder::conectedGPG = world.platform().services->isSignedIn();
    }
    void leave() { memory = SavedGameRecord::FromMemory(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
        }
    }
    // The menu opened on the scores panel, signed in.
    void openScores() {
        world.loadSceneNow(skylorn::kMainMenuScene);
        nav = &world.object("Menu_Manager").component<MainMenu_Navigation>();
        world.advance(4.0f);
        world.platform().services->signIn(nullptr);
        step(2);
        nav->GPG_Check();
        nav->NextMenu(MainMenu_Navigation::kScoresPanel, true);
        world.advance(1.5f);
    }
    const std::string& status() const { return nav->m_Bars[5]->component<sky::TextLabel>().text(); }
};

class SharedServicesTest : public testing::Test {
protected:
    SharedServicesTest() {
        skylorn::ResetGameState();
        DataHolder::FirstPlay(false);
    }
    ~SharedServicesTest() override {
        SavedGameRecord::ToMemory({});
        skylorn::ResetGameState();
    }

    static SavedGameRecord::Record Record(int best, int cores) {
        SavedGameRecord::Record r{};
        r[0] = best;
        r[SavedGameRecord::kFirstStatistic] = cores;
        return r;
    }
    // What a fresh open of the shared copy reads, once any conflict is settled.
    std::string SettledCopy() {
        sky::LocalGameServicesOptions options;
        options.file = file;
        options.acceptSignInAtOnce = true;
        sky::LocalGameServices reader(std::move(options), catalog);
        reader.signIn(nullptr);
        reader.poll();
        int handle = 0;
        reader.openSavedGame("Skylorn", [&](sky::ServiceStatus, int h) { handle = h; });
        reader.poll();
        std::string text;
        reader.readSavedGame(handle, [&](sky::ServiceStatus, std::vector<std::uint8_t> bytes) {
            text.assign(bytes.begin(), bytes.end());
        });
        reader.poll();
        return text;
    }

    skytest::TempFolder folder;
    std::filesystem::path file;
    sky::ServiceCatalog catalog =
        sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({})));
};

TEST_F(SharedServicesTest, AConflictBetweenTwoProfilesKeepsTheOnePlayedLonger) {
    const struct {
        const char* name;
        double firstPlays; // seconds between its open and its commit
        double secondPlays;
        std::string kept;
    } cases[] = {
        // The first read the second's copy after opening, so it writes the merge of both.
        {"the first played longer", 50.0, 5.0, SavedGameRecord::ToText(Record(7, 10))},
        {"the second played longer", 5.0, 50.0, SavedGameRecord::ToText(Record(7, 0))},
        {"a tie keeps the later commit", 5.0, 5.0, SavedGameRecord::ToText(Record(7, 10))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        file = folder.path() / (std::string(c.name) + ".db");
        Profile first(file, catalog, Record(0, 10));
        Profile second(file, catalog, Record(7, 0));

        // The first opens the copy and waits there while the second syncs.
        first.enter();
        first.openScores();
        first.nav->GPG_SavedGame();
        for (int i = 0; i < 600 && first.status().empty(); ++i) {
            first.step();
        }
        ASSERT_EQ(first.status(), first.nav->stringList[58]) << "opened, reading";
        first.leave();

        second.enter();
        second.openScores();
        second.nav->GPG_SavedGame();
        for (int i = 0; i < 600 && second.status().empty(); ++i) {
            second.step();
        }
        second.clock += c.secondPlays;
        second.step(5);
        EXPECT_EQ(second.status(), second.nav->stringList[59]);
        second.leave();

        first.enter();
        first.clock += c.firstPlays;
        first.step(5);
        EXPECT_EQ(first.status(), first.nav->stringList[59]);
        first.leave();

        EXPECT_EQ(SettledCopy(), c.kept);
    }
}

TEST_F(SharedServicesTest, SigningInOnTheServicesScreenKeepsTheMenuWaitingForTheAnswer) {
    sky::World world;
    sky::LocalGameServicesOptions options; // an account in memory, asked on its screen
    options.playerName = "ana";
    world.platform().services =
        std::make_unique<sky::LocalGameServices>(std::move(options), catalog);
    world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
    world.loadSceneNow(skylorn::kMainMenuScene);
    auto& nav = world.object("Menu_Manager").component<MainMenu_Navigation>();
    world.advance(4.0f);
    nav.NextMenu(MainMenu_Navigation::kPlayMode, true);
    world.advance(1.5f);
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    const auto press = [&](sky::Key key) {
        input.pressKey(key);
        world.step(kFrame);
        input.releaseKey(key);
        world.step(kFrame);
    };
    nav.menuPos = 2;
    press(sky::Key::Return);
    world.advance(1.0f);
    ASSERT_EQ(world.platform().services->screen().kind, sky::ServiceScreen::Kind::SignIn);
    EXPECT_TRUE(nav.connectingGPG);
    EXPECT_FALSE(DataHolder::conectedGPG);
    press(sky::Key::Return); // the screen's answer, not the menu's
    world.advance(0.5f);
    EXPECT_TRUE(DataHolder::conectedGPG);
    EXPECT_FALSE(nav.connectingGPG);
    EXPECT_EQ(nav.menuID, MainMenu_Navigation::kPlayMode);
    EXPECT_EQ(nav.m_Text_ops[25]->text(), nav.stringList[9]);
}

} // namespace
