/*
 * Checks that overlay panels draw above the world, first on a small hand-made tree and then in a
 * full stage. The first test compares sorting orders before and after OverlayBand has run. The
 * parameterised one starts each stage, fills it with shots, pauses it, and reads the draw list
 * from the panel's backing onwards, where no mesh or particle item may appear.
 */
#include "hud/OverlayBand.h"

#include "arena/ObjPool.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/render/draw_list.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using skylorn::DataHolder;
using skylorn::InGame_Navigation;

// Closed panels get their band too, and the orders inside keep their differences.
TEST(OverlayBand, LiftsEveryBlendedThingUnderItOpenOrClosed) {
    sky::World world;
    sky::SceneObject& panel = world.createObject("panel");
    // The panel stays inactive while it is filled, so the band meets the whole tree when the panel
    // is switched on. The inner `closed` object is still inactive at that moment.
    panel.setActive(false);
    auto& band = panel.addComponent<skylorn::OverlayBand>();
    band.sortingOrderBase = 40;
    auto& backing = world.createObject("backing", &panel).addComponent<sky::SpriteRenderer>();
    backing.sortingOrder = -1;
    sky::SceneObject& closed = world.createObject("closed", &panel);
    closed.setActive(false);
    auto& label = world.createObject("label", &closed).addComponent<sky::TextLabel>();
    auto& sparks = world.createObject("sparks", &closed).addComponent<sky::ParticleSystem>();
    sparks.sortingOrder = 2;
    auto& stand = world.createObject("stand", &closed).addComponent<sky::MeshRenderer>();
    stand.setSortingOrder(1);
    auto& outside = world.createObject("outside").addComponent<sky::SpriteRenderer>();

    panel.setActive(true);
    world.step(0.0f);
    // Each order is the base of 40 plus the thing's own: -1 gives 39, an untouched 0 gives 40, and
    // 2 gives 42.
    EXPECT_EQ(backing.sortingOrder, 39);
    EXPECT_EQ(label.sortingOrder, 40);
    EXPECT_EQ(sparks.sortingOrder, 42);
    EXPECT_EQ(stand.sortingOrder(), 41);
    EXPECT_EQ(outside.sortingOrder, 0) << "what is not under the band keeps its order";
}

// The pause and game-over panels dim the round behind them: nothing blended in the world,
// the spawn rings and the shots' glows among it, may draw over their backing.
class WorldUnderPanels : public testing::TestWithParam<int> {
protected:
    WorldUnderPanels() : arena([](sky::World&) { DataHolder::GameStage(GetParam()); }) {}

    // The draw list's items from the panel's backing on.
    std::vector<sky::OverlayItem> drawnFromBacking(int panel) {
        const sky::SceneObject& backing = arena.nav->m_Menus[std::size_t(panel)]->child("backing");
        // The backing is recognised in the list by its kind and its sorting order, read from the
        // live component because the band may have changed it.
        const int order = backing.component<sky::SpriteRenderer>().sortingOrder;
        const sky::DrawList& list =
            arena.world.render().buildDrawList(sky::Camera::main(arena.world));
        const auto first = std::find_if(list.overlay.begin(), list.overlay.end(), [&](auto& item) {
            return item.kind == sky::OverlayKind::Sprite && item.sortingOrder == order;
        });
        EXPECT_NE(first, list.overlay.end()) << "the backing is drawn";
        // Counted as a side result for the caller, which needs to know that there was something to
        // cover. If the backing is missing, the expectation fails and the returned vector is
        // empty.
        worldItemsBefore = std::count_if(list.overlay.begin(), first, [](auto& item) {
            return item.kind == sky::OverlayKind::Mesh || item.kind == sky::OverlayKind::Particles;
        });
        return {first, list.overlay.end()};
    }

    skytest::StageBase arena;
    long worldItemsBefore = 0;
};

// Two shots are fired just before the pause so that their effects are still alive in the frozen
// frame. Both panels are opened by hand, one after the other, and the world is stepped before each
// list is built. The final count keeps the test from passing on an empty scene.
TEST_P(WorldUnderPanels, NothingOfTheWorldDrawsOverThePauseOrTheGameOverBacking) {
    arena.advance(10.0f);
    // Beside the character, flying away from it.
    const sky::Vec3 character = DataHolder::player01->transform().position();
    arena.pool->ActivateShootBall01(character + sky::Vec3(4.0f, 0.0f, 2.0f), {0.0f, 90.0f, 0.0f}, 1,
                                    1);
    arena.pool->ActivateShootBall02(character + sky::Vec3(-4.0f, 0.0f, 2.0f), {0.0f, -90.0f, 0.0f},
                                    5, 2);
    arena.step(3);
    arena.press(sky::Key::Escape);
    ASSERT_TRUE(DataHolder::GamePaused());
    for (const int panel : {InGame_Navigation::kPausePanel, InGame_Navigation::kGameOverPanel}) {
        SCOPED_TRACE(panel);
        arena.nav->m_Menus[std::size_t(panel)]->setActive(true);
        arena.step();
        for (const sky::OverlayItem& item : drawnFromBacking(panel)) {
            EXPECT_NE(item.kind, sky::OverlayKind::Mesh) << "order " << item.sortingOrder;
            EXPECT_NE(item.kind, sky::OverlayKind::Particles) << "order " << item.sortingOrder;
        }
        EXPECT_GT(worldItemsBefore, 2) << "the rings and the shots' glows are in the frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, WorldUnderPanels, testing::Values(0, 1, 2));

} // namespace
