/*
 * Tests the menu model's panel changes and the camera clips that time them. The fixture builds a
 * world with a camera that plays the clips, a row of panels and a small menu subclass, then drives
 * the menu with scripted keys and fixed frame steps. During a flight the old and the new panel are
 * both shown, and menuID moves to the target only once the clip has run its length. The timing
 * checks therefore stop a few frames before and after a clip's end.
 */
#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/Menu_Navigation.h"
#include "platform/headless/scripted_input_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using skylorn::Menu_Navigation;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPanels = 11;
constexpr int kInformation = 10;

// The model with the main menu's own rules for the title and information panels: input
// waits while a flight runs, and back flies between those two panels.
class FlyingMenu : public Menu_Navigation {
public:
    // Input is read only outside a flight, so a key pressed during one can't start a second panel
    // change.
    void update() override {
        if (!changingMenu) {
            MenuInput();
        }
    }

protected:
    void PointerChange() override { MovePointer(false, 0.63f); }
    void ArrowsClick(sky::Collider&) override {}
    // Sideways moves and confirming do nothing in this model, so both drop the flags at once. With
    // changingMenu left set, update would read no more input.
    void HorizontalNav(int) override { navigating = changingMenu = false; }
    void ButtonConfirm() override { navigating = changingMenu = false; }
    // The flag is raised before NextMenu starts the flight, which keeps update from reading input
    // until the flight's end clears it. Panel 0 flies deeper to panel 10; any other panel flies
    // back to 0.
    void ButtonBack() override {
        changingMenu = true;
        NextMenu(menuID == 0 ? kInformation : 0, menuID == 0);
    }
    void TapHit(sky::Collider&, bool) override {}
};

class Menu_NavigationTest : public testing::Test {
protected:
    Menu_NavigationTest() {
        sky::SceneObject& camera = world.createObject("Main Camera");
        for (int i = 0; i < Menu_Navigation::kFlightClips; ++i) {
            // Each clip its own length, so a test sees which one flew.
            auto clip = std::make_unique<sky::AnimationClip>("cam_" + std::to_string(i),
                                                             1.0f + 0.25f * float(i));
            clip->addPositionKey("", 0.0f, sky::Vec3(0.0f));
            clip->addPositionKey("", clip->length(), sky::Vec3(0.0f, 0.0f, float(i + 1)));
            clips.push_back(std::move(clip));
        }
        auto& player = camera.addComponent<sky::ClipPlayer>();
        for (const auto& clip : clips) {
            player.addClip(*clip);
        }
        sky::SceneObject& controller = world.createObject("controller");
        // The controller stays inactive until the clips, panels, buttons and pointer are in place.
        // It is then activated and given one frame, so the menu doesn't run with null pointers or
        // empty lists.
        controller.setActive(false);
        menu = &controller.addComponent<FlyingMenu>();
        menu->camAnim = &player;
        for (int i = 0; i < Menu_Navigation::kFlightClips; ++i) {
            menu->menuAnim[std::size_t(i)] = "cam_" + std::to_string(i);
        }
        // The index runs to kPanels inclusive, which makes twelve panels, but only the first
        // eleven get a button list. Panel 10 gets an empty list, not none, so that a list and its
        // panel share the same index.
        for (int p = 0; p <= kPanels; ++p) {
            sky::SceneObject& panel = world.createObject("panel" + std::to_string(p));
            panel.setActive(p == 0);
            menu->m_Menus.push_back(&panel);
            std::vector<sky::TextLabel*> buttons;
            for (int b = 0; b < (p == kInformation ? 0 : 3); ++b) {
                sky::SceneObject& o = world.createObject("button", &panel);
                o.transform().setLocalPosition({0.0f, -0.2f * float(b), 0.0f});
                buttons.push_back(&o.addComponent<sky::TextLabel>());
            }
            if (p < kPanels) {
                menu->menuBtnList.push_back(buttons);
            }
        }
        menu->m_Pointer = &world.createObject("pointer");
        menu->m_Pointer->setActive(false);
        controller.setActive(true);
        world.step(kFrame);
    }

    void step(float seconds) { world.advance(seconds, kFrame); }
    // The key is down for one frame. Its release is only queued here and is taken by the next
    // step.
    void press(sky::Key key) {
        input.pressKey(key);
        world.step(kFrame);
        input.releaseKey(key);
    }
    float length(int clip) const { return clips[std::size_t(clip)]->length(); }
    const sky::ClipState& state(int clip) const {
        return menu->camAnim->state("cam_" + std::to_string(clip));
    }
    std::vector<int> shownPanels() const {
        std::vector<int> shown;
        for (int p = 0; p <= kPanels; ++p) {
            if (menu->m_Menus[std::size_t(p)]->activeSelf()) {
                shown.push_back(p);
            }
        }
        return shown;
    }

    // Declared before world and so destroyed after it, which keeps the clips alive while the
    // camera's player is torn down.
    std::vector<std::unique_ptr<sky::AnimationClip>> clips;
    sky::World world;
    // Bound from world's platform, so it has to be declared after world.
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    FlyingMenu* menu = nullptr;
};

TEST(Menu_NavigationFlight, EachPanelChangeTakesItsCameraClip) {
    struct Case {
        int from;
        int to;
        bool deeper;
        int clip;
    } cases[] = {
        {0, 1, true, 3},  {1, 2, true, 4},   {0, 3, true, 1},  {0, 4, true, 1},  {0, 8, true, 1},
        {4, 5, true, 2},  {4, 7, true, 2},   {8, 9, true, 2},  {0, 10, true, 5}, {3, 0, true, 0},
        {1, 0, false, 3}, {10, 0, false, 5}, {3, 0, false, 1}, {2, 1, false, 4}, {5, 4, false, 2},
        {9, 8, false, 2}, {6, 2, false, 0},
    };
    for (const Case& c : cases) {
        // The way back reuses the clip of the way in: 0 to 1 and 1 to 0 both take clip 3. The
        // direction matters as well as the pair, since 3 to 0 gives clip 0 when called deeper and
        // clip 1 as a way back.
        EXPECT_EQ(Menu_Navigation::FlightClip(c.from, c.to, c.deeper), c.clip)
            << c.from << " to " << c.to << (c.deeper ? " deeper" : " back");
    }
}

TEST_F(Menu_NavigationTest, TheOpeningBlocksInputForItsWaitAndTheFirstClip) {
    menu->StartOpeningFlight();
    input.pressKey(sky::Key::Down);
    // Stops one frame short of the wait, where clip 0 must not have started. The two frames after
    // it lead safely past the boundary, however the sum of frame times is rounded.
    step(Menu_Navigation::kOpeningWait - kFrame);
    EXPECT_FALSE(state(0).enabled());
    step(2.0f * kFrame);
    EXPECT_TRUE(menu->camAnim->isPlaying("cam_0"));
    // Wait plus clip length less two frames have now passed, and Down has been held all along
    // without moving menuPos. Three more frames go one past the end, where the flag drops and the
    // held key at last moves the pointer to 1.
    step(length(0) - 3.0f * kFrame);
    EXPECT_EQ(menu->menuPos, 0);
    EXPECT_TRUE(menu->changingMenu);
    step(3.0f * kFrame);
    EXPECT_FALSE(menu->changingMenu);
    EXPECT_EQ(menu->menuPos, 1);
}

TEST_F(Menu_NavigationTest, BackOnTheTitleFliesToTheInformationPanelAndBackAgain) {
    menu->usingKeys = true;
    menu->m_Pointer->setActive(true);
    press(sky::Key::Escape);
    EXPECT_EQ(shownPanels(), (std::vector<int>{0, kInformation})); // both during the flight
    EXPECT_FALSE(menu->m_Pointer->activeSelf());
    EXPECT_FLOAT_EQ(state(5).speed(), 1.0f);
    input.pressKey(sky::Key::Down); // waits with the rest of the input
    // Clip 5 lasts 1 + 0.25 * 5 = 2.25 seconds. Shortly before that, menuID must still name the
    // old panel.
    step(length(5) - 2.0f * kFrame);
    EXPECT_EQ(menu->menuID, 0);
    step(2.0f * kFrame);
    input.releaseKey(sky::Key::Down);
    EXPECT_EQ(menu->menuID, kInformation);
    EXPECT_EQ(shownPanels(), std::vector<int>{kInformation});
    // Lets a frame take the release of Down before the next key is pressed.
    world.step(kFrame);

    press(sky::Key::Escape);
    EXPECT_FLOAT_EQ(state(5).speed(), -1.0f);
    EXPECT_GT(state(5).time(), length(5) - 2.0f * kFrame); // played backwards from its end
    step(length(5) + kFrame);
    EXPECT_EQ(menu->menuID, 0);
    EXPECT_EQ(menu->menuPos, 0);
    EXPECT_EQ(shownPanels(), std::vector<int>{0});
    EXPECT_FALSE(menu->changingMenu);
}

TEST_F(Menu_NavigationTest, AFlightStartedDuringAnotherReplacesItAndHidesItsTarget) {
    menu->NextMenu(3, true);
    step(0.3f);
    menu->NextMenu(4, true);
    EXPECT_EQ(shownPanels(), (std::vector<int>{0, 4}));
    // Panels 3 and 4 are both reached by clip 1, which lasts 1.25 seconds. The second flight began
    // 0.3 seconds after the first, so at 1.25 seconds and two frames from the first start it has
    // run only about 0.98 and menuID is still 0. The next 0.3 seconds complete it.
    step(length(1) - 0.3f + 2.0f * kFrame); // the first flight's end passes unseen
    EXPECT_EQ(menu->menuID, 0);
    step(0.3f);
    EXPECT_EQ(menu->menuID, 4);
    EXPECT_EQ(shownPanels(), std::vector<int>{4});
    EXPECT_FALSE(menu->navigating);
}

} // namespace
