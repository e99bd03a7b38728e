/*
 * Turns the preview looks asked for in PreviewOptions into an opening scene, then loads preview
 * worlds to see those looks take effect. OpeningScene makes the choice from the options alone,
 * while AddPreviewScenes comes after the game's own scenes and before any scene loads. Settings,
 * progress and control live in game state outside the World, so the menu test resets them around
 * each world.
 */
#include "app/preview/PreviewScenes.h"

#include "app/preview/RobotsPreview.h"
#include "app/preview/StageView.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "menus/MainMenu_Navigation.h"
#include "platform/offline_game_services.h"
#include "player/Character_Life.h"
#include "scenes/GameScenes.h"
#include "scenes/GameState.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StageBaseScene.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using skylorn::PreviewOptions;

TEST(PreviewScenes, TheGameOpensOnTheFirstLookAskedFor) {
    const auto with = [](auto set) {
        PreviewOptions o;
        set(o);
        return o;
    };
    // Asks for four looks at once, so the rows below can remove them one at a time and show which
    // comes next.
    const PreviewOptions all = with([](PreviewOptions& o) {
        o.mainPanel = 3;
        o.menuPanel = skylorn::MenuPreview{};
        o.view = "characters";
        o.robots = true;
    });
    const struct {
        PreviewOptions options;
        std::string_view scene;
    } cases[] = {
        {{}, skylorn::kFirstScene},
        {all, skylorn::kMainMenuScene},
        {with([&](PreviewOptions& o) {
             // The full set is copied first and its main panel cleared afterwards; the other order
             // would bring the panel back. With it gone, the arena menu wins over the view and the
             // robots.
             o = all;
             o.mainPanel.reset();
         }),
         skylorn::kMenuPreviewScene},
        {with([](PreviewOptions& o) {
             o.view = "stage2";
             o.robots = true;
         }),
         skylorn::kStageViewScene},
        {with([](PreviewOptions& o) { o.robots = true; }), skylorn::kRobotsPreviewScene},
        {with([](PreviewOptions& o) { o.roundLook = skylorn::RoundLook::Blink; }),
         skylorn::kFirstScene},
    };
    // A round look alone still opens the first scene, because it changes play inside the arena and
    // needs no scene of its own.
    for (const auto& c : cases) {
        EXPECT_EQ(skylorn::OpeningScene(c.options), c.scene);
    }
}

TEST(PreviewScenes, TheMainMenuFliesToThePanelAsked) {
    for (const int panel :
         {skylorn::MainMenu_Navigation::kSettingsPanel, skylorn::MainMenu_Navigation::kQuitPanel}) {
        SCOPED_TRACE(panel);
        skylorn::ResetGameState();
        PreviewOptions looks;
        looks.mainPanel = panel;
        sky::World world;
        skylorn::AddGameScenes(world);
        skylorn::AddPreviewScenes(world, looks);
        world.loadSceneNow(skylorn::OpeningScene(looks));
        world.advance(6.0f); // the opening, then the flight
        const auto& nav = world.object("Menu_Manager").component<skylorn::MainMenu_Navigation>();
        EXPECT_EQ(nav.menuID, panel);
    }
    skylorn::ResetGameState();
}

// The arena with a look: the character caught a second into play, and the leaderboards asked
// for from the start.
TEST(PreviewScenes, TheArenaShowsTheLooksAsked) {
    PreviewOptions looks;
    looks.roundLook = skylorn::RoundLook::Abduct;
    looks.serviceScreen = skylorn::ServiceScreenLook::Leaderboards;
    // The look scenes are added through the fixture's callback, which receives the world while the
    // arena is being set up.
    skytest::StageBase arena([&](sky::World& w) { skylorn::AddPreviewScenes(w, looks); });
    const auto* services =
        dynamic_cast<const sky::OfflineGameServices*>(arena.world.platform().services.get());
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->requests(), std::vector<std::string>{"showLeaderboards"});
    arena.advance(9.5f); // the camera's introduction
    ASSERT_TRUE(skylorn::DataHolder::CanControl());
    EXPECT_GT(arena.life->LifePoints(), skylorn::Character_Life::kCaught);
    // The two advances add up to 10.6 seconds: control is still given at 9.5, and the catch has
    // taken it away 1.1 seconds later.
    arena.advance(1.1f);
    EXPECT_EQ(arena.life->LifePoints(), skylorn::Character_Life::kCaught);
    EXPECT_FALSE(skylorn::DataHolder::CanControl());
}

} // namespace
