/*
 * Runs the arena's menus on scripted keys, touches, mouse and gamepads, and checks which panel,
 * highlight, setting and label results. The fixture loads the menu template into a world with one
 * camera; a test queues input, steps the world by sixtieths of a second and reads the navigation's
 * fields. Settings, pause, control and game-over flags are static in DataHolder and shared by the
 * tests, so the fixture resets them at both ends. Input takes effect in the step that follows it,
 * which is why the helpers pair each press and each release with one.
 */
#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_library.h"
#include "engine/collision/box_collider.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/TextDocument.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/sound_pool.h"
#include "scenes/ArenaMenus.h"
#include "scenes/GameComponents.h"
#include "scenes/GameState.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using sky::Key;
using skylorn::DataHolder;
using skylorn::InGame_Navigation;

constexpr float kFrame = 1.0f / 60.0f;

class InGame_NavigationTest : public testing::Test {
protected:
    InGame_NavigationTest() {
        // The static state goes first, since a later reset would wipe the settings made below.
        skylorn::ResetGameState();
        DataHolder::op_Settings = DataHolder::FirstLaunchSettings("en", false);
        DataHolder::CanControl(true);
        world.render().setViewportSize(1280, 720);
        cameraObject.setTag("MainCamera");
        camera = &cameraObject.addComponent<sky::Camera>();
        camera->fieldOfView = 50.0f;
        sky::TemplateLoader(world, clips, skylorn::GameComponents(), world.platform().assetDir)
            .loadFile(world.platform().assetDir / "templates" / "arena_menus.json");
        nav = &skylorn::AddArenaMenus(world, cameraObject);
        // The text file and the click sound are in place before the object is activated, and the
        // sound pool is made before a sound is loaded into it.
        nav->XmlFile = world.platform().assetDir / "texts" / "arena.xml";
        sky::SoundPool& pool = *world.platform().soundPool;
        pool.makePool(1);
        nav->soundMenu = pool.load(world.platform().assetDir / "audio" / "menuSelectFx.ogg");
        nav->sceneObject().setActive(true);
        nav->LanguageApply();
        step();
    }
    // DataHolder outlives the fixture, so a pause or game over left set would reach the next test.
    ~InGame_NavigationTest() override { skylorn::ResetGameState(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
        }
    }
    // A key pressed for one frame.
    void press(Key key) {
        input.pressKey(key);
        step();
        // The release gets a frame of its own, so that two calls in a row read as two presses.
        input.releaseKey(key);
        step();
    }
    // Aims at the middle of the touch box where there is one, as a box can sit off its object's
    // origin; otherwise at the origin itself. The conversion to Vec2 drops the depth.
    sky::Vec2 screenPointOf(const sky::SceneObject& object) {
        const auto* box = object.getComponent<sky::BoxCollider>();
        const sky::Vec3 at = object.transform().transformPoint(box ? box->center : sky::Vec3(0));
        return sky::Vec2(camera->worldToScreenPoint(at));
    }
    void tapAt(sky::Vec2 point) {
        input.touchBegin(0, point);
        step();
        input.touchEnd(0);
        step();
    }
    void tap(const sky::SceneObject& object) { tapAt(screenPointOf(object)); }
    void pause() {
        press(Key::Escape);
        ASSERT_TRUE(DataHolder::GamePaused());
    }
    // Sets the flags by hand and opens the panel directly, which spares the test a played round.
    void openSettingsAfterGameOver() {
        DataHolder::GameOver(true);
        DataHolder::CanControl(false);
        nav->NextMenu(InGame_Navigation::kSettingsPanel);
        step();
    }
    // Counts the log entries that start with the menu sound's play call. The space after the id
    // keeps sound 1 from matching sound 12, and rfind from position 0 tests the start of the
    // string alone.
    int clicks() {
        const auto& calls = sky::recordingSoundPool(world.platform()).log().calls();
        const std::string click = "play " + std::to_string(nav->soundMenu) + " ";
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.rfind(click, 0) == 0; }));
    }
    // What the settings row shows.
    const std::string& value(int row) const { return nav->settingValues[std::size_t(row)]->text(); }
    bool shown(int panel) const { return nav->m_Menus[std::size_t(panel)]->activeSelf(); }

    // Declared before the members below whose initialisers use it.
    sky::World world;
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    sky::Camera* camera = nullptr;
    sky::ClipLibrary clips;
    InGame_Navigation* nav = nullptr;
};

TEST_F(InGame_NavigationTest, HoldingTheStickMovesOneRowAndTheNextStepWaitsForTheAxesToRest) {
    pause();
    const int pad = input.connectGamepad();
    // One entry is one frame. A step sets a latch that goes when the stick reads 0 and the mouse
    // button is up, so the highlight can't run on while the stick is held. A deflection of 0.2
    // steps and 0.1 doesn't, yet 0.1 is still too much to release the latch.
    struct Step {
        float stickY;
        bool mouseHeld;
        int menuPos;
    } steps[] = {
        {-1.0f, false, 1}, {-1.0f, false, 1},
        {-0.5f, false, 1}, {0.1f, false, 1}, // 0.1 is not at rest: still latched
        {0.0f, true, 1},                     // a held mouse button keeps the latch
        {0.0f, false, 1},                    // rests; the latch clears this frame
        {0.1f, false, 1},                    // 0.1 is no step either
        {0.5f, false, 0},  {0.0f, false, 0},
        {0.5f, false, 6},                     // up from the first row wraps to the last
        {0.0f, false, 6},  {-0.2f, false, 0}, // down from the last wraps to the first
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++);
        input.setLeftStick(pad, {0.0f, s.stickY});
        if (s.mouseHeld) {
            input.pressMouseButton(0);
        } else {
            input.releaseMouseButton(0);
        }
        step();
        EXPECT_EQ(nav->menuPos, s.menuPos);
    }
    EXPECT_TRUE(nav->m_Pointer->activeSelf());
    EXPECT_EQ(nav->m_Pointer->transform().localPosition(),
              nav->m_PauseSettings[0]->transform().localPosition());
    // Counted from the start of the test, so the Escape that paused played no click. The four are
    // 0 to 1, 1 to 0, 0 to 6 and 6 to 0.
    EXPECT_EQ(clicks(), 4); // one per step of the highlight
}

TEST_F(InGame_NavigationTest, ADiagonalStepMovesFirstThenChangesTheNewRow) {
    DataHolder::op_Settings[2] = 5;
    pause();
    const int pad = input.connectGamepad();
    // Both axes pass the step threshold in one frame. Down acts first and reaches the effects row,
    // then right raises it from 5 to 6; the other way round, right would act on the resume row and
    // the setting would stay 5.
    input.setLeftStick(pad, {0.8f, -0.8f});
    step();
    EXPECT_EQ(nav->menuPos, 1);
    EXPECT_EQ(DataHolder::op_Settings[2], 6);
    EXPECT_EQ(value(InGame_Navigation::kEffectsRow), "6");
    step(10); // held: nothing more
    EXPECT_EQ(nav->menuPos, 1);
    EXPECT_EQ(DataHolder::op_Settings[2], 6);
}

// One tap on an arrow and its outcome. setting indexes op_Settings, arrow indexes m_Arrows and row
// indexes settingValues. menuPos is the highlighted row of the open panel: the pause panel has
// resume on top, so its menuPos is row + 1, while after a game over the two are equal. Music, row
// 1, is thus 2 in one panel and 1 in the other.
struct ArrowCase {
    const char* name;
    bool pausePanel;
    int setting;
    int before;
    int arrow;
    int menuPos;
    int after;
    int row; // of the value shown
    const char* shows;
};

class InGame_NavigationArrows : public InGame_NavigationTest,
                                public testing::WithParamInterface<ArrowCase> {};

TEST_P(InGame_NavigationArrows, ArrowTapHighlightsItsRowAndStepsWithinTheLimits) {
    const ArrowCase& c = GetParam();
    // Written before the panel opens, so the tap starts from this value.
    DataHolder::op_Settings[std::size_t(c.setting)] = c.before;
    if (c.pausePanel) {
        pause();
    } else {
        openSettingsAfterGameOver();
    }
    // Taken once the panel is open, so a sound made on the way there doesn't count.
    const int clicksBefore = clicks();
    tap(nav->m_Arrows[std::size_t(c.arrow)]->sceneObject());
    EXPECT_EQ(nav->menuPos, c.menuPos);
    ASSERT_TRUE(nav->m_Pointer->activeSelf()) << "the highlight shows where the tap acted";
    EXPECT_EQ(
        nav->m_Pointer->transform().localPosition().y,
        nav->PanelButtons(nav->menuID)[std::size_t(c.menuPos)]->transform().localPosition().y);
    EXPECT_EQ(DataHolder::op_Settings[std::size_t(c.setting)], c.after);
    EXPECT_EQ(value(c.row), c.shows);
    // Holds at a limit too: a tap that leaves the value where it was still asks for a save and
    // still clicks.
    EXPECT_TRUE(nav->toSave);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_FALSE(nav->changingMenu);
}

// In these cases an even arrow lowers and an odd one raises. The delay stops at 2 and 10, music at
// 10 and effects at 0, but the scheme goes round: 5 up gives 0, and 0 down gives 5.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, InGame_NavigationArrows,
    testing::Values(ArrowCase{"DelayTwoUp", true, 6, 2, 7, 5, 3, 4, "3 s"},
                    ArrowCase{"DelayTwoDownStays", true, 6, 2, 6, 5, 2, 4, "2 s"},
                    ArrowCase{"DelayTenUpStays", true, 6, 10, 7, 5, 10, 4, "10 s"},
                    ArrowCase{"MusicTenUpStays", true, 3, 10, 3, 2, 10, 1, "10"},
                    ArrowCase{"MusicAfterGameOverRowOne", false, 3, 4, 3, 1, 5, 1, "5"},
                    ArrowCase{"EffectsZeroDownStays", true, 2, 0, 0, 1, 0, 0, "0"},
                    ArrowCase{"SchemeFiveUpWraps", true, 4, 5, 5, 3, 0, 2, "Fixed joystick"},
                    ArrowCase{"SchemeZeroDownWraps", true, 4, 0, 4, 3, 5, 2, "Keyboard"},
                    ArrowCase{"SchemeAfterGameOver", false, 4, 5, 5, 2, 0, 2, "Fixed joystick"}),
    [](const auto& param) { return std::string(param.param.name); });

// A pause is the flag, the panel, a time scale of 0 and the loss of control together; the tap that
// doesn't pause must leave all of them alone.
TEST_F(InGame_NavigationTest, ScoreTapEscapeAndStartPauseButATapElsewhereDoesNot) {
    struct Case {
        const char* how;
        bool pauses;
    } cases[] = {{"tap on the score", true},
                 {"tap beside the panels", false},
                 {"Escape", true},
                 {"pad B", true},
                 {"pad Start", true}};
    const int pad = input.connectGamepad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string how = c.how;
        if (how == "tap on the score") {
            tap(nav->inGameScore[0]->sceneObject());
        } else if (how == "tap beside the panels") {
            // Near the bottom edge in the middle of the 1280 x 720 view; y counts up from the
            // bottom.
            tapAt({640.0f, 60.0f});
        } else if (how == "Escape") {
            press(Key::Escape);
        } else {
            const int button = how == "pad B" ? sky::gamepad::kEast : sky::gamepad::kStart;
            input.pressGamepadButton(pad, button);
            step();
            input.releaseGamepadButton(pad, button);
            step();
        }
        EXPECT_EQ(DataHolder::GamePaused(), c.pauses);
        EXPECT_EQ(nav->menuID, c.pauses ? InGame_Navigation::kPausePanel : 0);
        EXPECT_EQ(shown(InGame_Navigation::kPausePanel), c.pauses);
        EXPECT_EQ(world.timeScale(), c.pauses ? 0.0f : 1.0f);
        EXPECT_EQ(DataHolder::CanControl(), !c.pauses);
        // Back to the round for the next case.
        DataHolder::GamePaused(false);
        DataHolder::CanControl(true);
        world.setTimeScale(1.0f);
        nav->NextMenu(0);
    }
}

TEST_F(InGame_NavigationTest, ResumeShowsTheRoundAtOnceAndGivesControlBackAfterTwoRealSeconds) {
    pause();
    // The highlight starts on row 0, resume, so that is what Return confirms.
    press(Key::Return);
    EXPECT_EQ(nav->menuID, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(InGame_Navigation::kPausePanel));
    EXPECT_TRUE(nav->unPausing);
    EXPECT_FALSE(DataHolder::CanControl());
    // The release frame, this wait and the two frames of the Escape together stay just short of
    // the delay; the three frames after them pass it. The delay has to run on real time, as the
    // time scale is 0 until it ends.
    step(int(InGame_Navigation::kResumeDelay / kFrame) - 4);
    press(Key::Escape); // ignored while the resume waits
    EXPECT_TRUE(DataHolder::GamePaused());
    EXPECT_EQ(world.timeScale(), 0.0f);
    step(3);
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_TRUE(DataHolder::CanControl());
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_EQ(nav->menuID, 0);
    EXPECT_FALSE(shown(InGame_Navigation::kPausePanel));
}

// A resume and a back in one frame would leave the round running behind a pause panel that
// takes no input.
TEST_F(InGame_NavigationTest, OnlyOneOfAFramesActionsActs) {
    pause();
    // Both keys go down before the one step, so they fall in the same frame. Return wins here: the
    // resume goes through and the back is dropped.
    input.pressKey(Key::Return);
    input.pressKey(Key::Escape);
    step();
    input.releaseKey(Key::Return);
    input.releaseKey(Key::Escape);
    // Two frames more than the delay, so the outcome is read after the resume is done.
    step(int(InGame_Navigation::kResumeDelay / kFrame) + 2);
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_EQ(nav->menuID, 0);
    EXPECT_FALSE(shown(InGame_Navigation::kPausePanel));
    EXPECT_TRUE(shown(0));
}

TEST_F(InGame_NavigationTest, BackOnTheRoundPanelAfterTheFatalHitOpensNothing) {
    // The state between the last hit and the game over: the round panel is still up, but the
    // player no longer has control.
    DataHolder::GameOver(true);
    DataHolder::CanControl(false);
    press(Key::Escape);
    EXPECT_EQ(nav->menuID, 0);
    EXPECT_FALSE(shown(InGame_Navigation::kPausePanel));
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_FALSE(nav->m_Pointer->activeSelf());
}

TEST_F(InGame_NavigationTest, TapsAndKeysWalkTheGameOverPanels) {
    DataHolder::GameOver(true);
    DataHolder::CanControl(false);
    nav->NextMenu(InGame_Navigation::kGameOverPanel);
    step();
    // Of the panel numbers, 1 is the game over, 3 the settings, 4 the options, 5 the power-ups and
    // 8 the quit question. Back climbs one level, 5 to 4 to 1; on panel 1 it asks whether to quit,
    // and on the question it means no.
    struct Step {
        const char* what;
        int panel;
    } steps[] = {{"tap options", 4},  {"tap power-up", 5}, {"Escape", 4}, {"Escape", 1},
                 {"tap quit", 8},     {"tap no", 1},       {"Escape", 8}, {"Escape", 1},
                 {"tap settings", 3}, {"pad B", 1}};
    const int pad = input.connectGamepad();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::string what = s.what;
        if (what == "tap options") {
            tap(nav->m_GameOver[4]->sceneObject());
        } else if (what == "tap power-up") {
            tap(nav->m_Options[0]->sceneObject());
        } else if (what == "tap quit") {
            tap(nav->m_GameOver[5]->sceneObject());
        } else if (what == "tap no") {
            tap(nav->m_Ask[1]->sceneObject());
        } else if (what == "tap settings") {
            tap(nav->m_GameOver[3]->sceneObject());
        } else if (what == "Escape") {
            press(Key::Escape);
        } else {
            input.pressGamepadButton(pad, sky::gamepad::kEast);
            step();
            input.releaseGamepadButton(pad, sky::gamepad::kEast);
            step();
        }
        EXPECT_EQ(nav->menuID, s.panel);
        EXPECT_TRUE(shown(s.panel));
        // A newly opened panel starts at its top row, whichever row led to it.
        EXPECT_EQ(nav->menuPos, 0);
    }
}

TEST_F(InGame_NavigationTest, HoverHighlightsWithoutAClickAndAClickConfirms) {
    DataHolder::GameOver(true);
    DataHolder::CanControl(false);
    nav->NextMenu(InGame_Navigation::kGameOverPanel);
    step();
    // The baseline for both halves: hovering must leave the count alone, and the mouse press must
    // add one.
    const int clicksBefore = clicks();
    input.setMousePosition(screenPointOf(nav->m_GameOver[3]->sceneObject()));
    step();
    EXPECT_EQ(nav->menuPos, 3);
    EXPECT_TRUE(nav->m_Pointer->activeSelf());
    EXPECT_EQ(nav->m_Pointer->transform().localPosition().y,
              nav->m_GameOver[3]->transform().localPosition().y);
    EXPECT_EQ(clicks(), clicksBefore);
    input.pressMouseButton(0);
    step();
    input.releaseMouseButton(0);
    step();
    EXPECT_EQ(nav->menuID, InGame_Navigation::kSettingsPanel);
    EXPECT_EQ(clicks(), clicksBefore + 1);
}

TEST_F(InGame_NavigationTest, OfTwoTouchesBeganInOneFrameTheLaterOneTaps) {
    DataHolder::GameOver(true);
    DataHolder::CanControl(false);
    nav->NextMenu(InGame_Navigation::kGameOverPanel);
    step();
    // Rows 2 and 4 are both touched before the one step. Row 4 leads to the options, so that panel
    // shows that touch 1 won.
    input.touchBegin(0, screenPointOf(nav->m_GameOver[2]->sceneObject()));
    input.touchBegin(1, screenPointOf(nav->m_GameOver[4]->sceneObject()));
    step();
    EXPECT_EQ(nav->menuID, InGame_Navigation::kOptionsPanel);
}

// Watch again is the row under play again, in either mode; the app shows it.
TEST_F(InGame_NavigationTest, WatchAgainAsksTheAppToShowTheRound) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode == 1 ? "daily" : "normal");
        DataHolder::GameMode(mode);
        DataHolder::GameOver(true);
        DataHolder::CanControl(false);
        // Cleared by hand, or the daily pass could succeed on the flag left by the normal one.
        nav->watchAgainRequested = false;
        nav->NextMenu(InGame_Navigation::kGameOverPanel);
        step();
        tap(nav->m_GameOver[1]->sceneObject());
        EXPECT_TRUE(nav->watchAgainRequested);
        // The tap raises the request and leaves the panel as it is.
        EXPECT_EQ(nav->menuID, InGame_Navigation::kGameOverPanel);
    }
}

TEST_F(InGame_NavigationTest, ALanguageChangeRefillsEveryLabelAtOnce) {
    // Some labels depend on state: scheme 1 should read string 16, and power-up 3 the name 31 and
    // the text 37. Setting 1 is the language, and its 3 is the same index that Strings gets below.
    DataHolder::op_Settings[4] = 1;
    DataHolder::op_Options[0] = 3;
    DataHolder::op_Settings[1] = 3;
    nav->LanguageApply();
    const std::vector<std::string> fra =
        skylorn::TextDocument::Strings(nav->XmlFile, 3, InGame_Navigation::kStringCount);
    EXPECT_EQ(nav->stringList, fra);
    // A label with the index of the string it should show. String 0 is the back entry, which ends
    // several of the lists.
    struct Label {
        const sky::TextLabel* label;
        std::size_t string;
    };
    std::vector<Label> labels = {{nav->quitQuestion, 40},
                                 {nav->leavingCaption, 43},
                                 {nav->powerUpName, 31},
                                 {nav->powerUpText, 37},
                                 {nav->settingValues[InGame_Navigation::kSchemeRow], 16},
                                 {nav->scoreCaption, 2},
                                 {nav->m_Stats[0], 21},
                                 {nav->m_Stats[1], 22},
                                 {nav->m_Stats[2], 0},
                                 {nav->m_Options[3], 0},
                                 {nav->m_PowerUps[0], 26},
                                 {nav->m_PowerUps[1], 0},
                                 {nav->m_Characters[0], 24},
                                 {nav->m_Characters[1], 0},
                                 {nav->m_Robots[0], 25},
                                 {nav->m_Robots[1], 0},
                                 {nav->m_Ask[0], 41},
                                 {nav->m_Ask[1], 42},
                                 {nav->m_PauseSettings[0], 8}};
    // Rows 2 to 5 take strings 4 to 7, and play again takes 3. Row 1 falls outside that run with
    // 45, so it is added apart.
    for (const std::size_t i : {0, 2, 3, 4, 5}) {
        labels.push_back({nav->m_GameOver[i], i == 0 ? 3 : 2 + i}); // play again, then the panels
    }
    labels.push_back({nav->m_GameOver[1], 45}); // watch again
    // Six rows in order, strings 9 to 14.
    for (std::size_t i = 0; i < 6; ++i) {
        labels.push_back({nav->m_Settings[i], 9 + i});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        labels.push_back({nav->m_Options[i], 23 + i});
    }
    for (const Label& l : labels) {
        EXPECT_EQ(l.label->text(), fra[l.string])
            << l.label->sceneObject().name() << " should show string " << l.string;
    }
    // These come from the settings and not from the string list: the first-launch values the
    // fixture set, still shown after the change of language.
    EXPECT_EQ(value(InGame_Navigation::kEffectsRow), "10");
    EXPECT_EQ(value(InGame_Navigation::kMusicRow), "10");
    EXPECT_EQ(value(InGame_Navigation::kTiltRow), "0 : 0");
    EXPECT_EQ(value(InGame_Navigation::kDelayRow), "2 s");
}

TEST_F(InGame_NavigationTest, TheTiltRowCalibratesFromTheAccelerometer) {
    pause();
    // More digits than the label shows: it rounds 0.12346 to 0.1235, while the stored centre keeps
    // the full value. z takes no part in the centre.
    input.setAcceleration({0.12346f, -0.5f, -0.86f});
    const int pad = input.connectGamepad();
    // Four separate presses, each with a release frame, go from resume at 0 to the tilt row at 4.
    for (int i = 0; i < 4; ++i) {
        input.pressGamepadButton(pad, sky::gamepad::kDpadDown);
        step();
        input.releaseGamepadButton(pad, sky::gamepad::kDpadDown);
        step();
    }
    ASSERT_EQ(nav->menuPos, 4);
    input.pressGamepadButton(pad, sky::gamepad::kSouth);
    step();
    EXPECT_EQ(value(InGame_Navigation::kTiltRow), "0.1235 : -0.5");
    EXPECT_EQ(DataHolder::TiltCenter(), sky::Vec2(0.12346f, -0.5f));
    EXPECT_TRUE(nav->toSave);
}

// A player who picks tilt on a machine without a motion sensor is told how the mouse tilts.
TEST_F(InGame_NavigationTest, TheTiltHintShowsWhereTheMouseStandsInForTheSensor) {
    // The hint needs both conditions, the tilt scheme and tilt taken from the mouse; the cases
    // after the first each drop one of them.
    const struct {
        const char* name;
        int scheme;
        bool fromMouse;
        bool shown;
    } cases[] = {
        {"tilt by the mouse", DataHolder::kControlTilt, true, true},
        {"tilt by a sensor", DataHolder::kControlTilt, false, false},
        {"keys", DataHolder::kControlKeys, true, false},
        {"gamepad", DataHolder::kControlGamepad, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataHolder::op_Settings[4] = c.scheme;
        input.setTiltFromMouse(c.fromMouse);
        pause();
        // activeInHierarchy also asks that the panel holding the hint is open, which activeSelf
        // would leave out.
        EXPECT_EQ(nav->tiltHint->sceneObject().activeInHierarchy(), c.shown) << "pause panel";
        // Leaves the pause without waiting for the resume delay, and runs a frame in the round
        // before the game over is set up.
        nav->NextMenu(InGame_Navigation::kRound);
        DataHolder::GamePaused(false);
        step();
        openSettingsAfterGameOver();
        EXPECT_EQ(nav->tiltHint->sceneObject().activeInHierarchy(), c.shown) << "after game over";
        nav->NextMenu(InGame_Navigation::kRound);
        // The next case pauses with Escape, which needs a running round with control.
        DataHolder::GameOver(false);
        DataHolder::CanControl(true);
        step();
    }
    EXPECT_EQ(nav->tiltHint->text(), "Hold the right mouse button to tilt");
}

TEST_F(InGame_NavigationTest, TheTiltHintFollowsTheSchemeRowAndASensorThatComes) {
    DataHolder::op_Settings[4] = DataHolder::kControlGamepad;
    input.setTiltFromMouse(true);
    pause();
    const sky::SceneObject& hint = nav->tiltHint->sceneObject();
    EXPECT_FALSE(hint.activeInHierarchy());
    nav->menuPos = 3; // the scheme row, under resume
    // The highlight was put on the row directly; right now moves the scheme on from gamepad to
    // tilt.
    press(Key::Right);
    ASSERT_EQ(DataHolder::op_Settings[4], DataHolder::kControlTilt);
    step();
    EXPECT_TRUE(hint.activeInHierarchy());
    input.setTiltFromMouse(false); // a gamepad's motion sensor reports
    // The panel stays open throughout, so the hint has to be updated while it is shown and not
    // just when a panel opens.
    step(2);
    EXPECT_FALSE(hint.activeInHierarchy());
}

} // namespace
