/*
 * Drives the main menu through a headless platform the way a player would, with keys, mouse and
 * gamepad, and checks what the menu shows, remembers and stores. The base fixture resets the
 * static game state, installs a scripted account service and registers the real menu scene beside
 * an empty stage scene. A test prepares DataHolder or the store, loads the menu, waits out its
 * opening, sends input and steps frames, then reads the navigation component, DataHolder, the
 * store or the service's request log. Derived fixtures repeat the quit dialogue per input device
 * and run cloud syncs, whose answers arrive when the service is polled.
 */
#include "menus/MainMenu_Navigation.h"
#include "menus/TextSizes.h"

#include "app/preview/PreviewScenes.h"
#include "engine/collision/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "hud/RefusalShake.h"
#include "menus/MainMenu_Text.h"
#include "platform/app_display.h"
#include "platform/game_services.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/key_value_store.h"
#include "platform/offline_game_services.h"
#include "scenes/GameScenes.h"
#include "scenes/GameState.h"
#include "scenes/MainMenuScene.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using sky::Key;
using skylorn::DataHolder;
using skylorn::MainMenu_Navigation;
using skylorn::MainMenu_Text;
using Nav = MainMenu_Navigation;

constexpr float kFrame = 1.0f / 60.0f;

// The path a file:// address names, its escapes undone.
std::filesystem::path FileOf(const std::string& url) {
    std::string path;
    for (std::size_t i = std::string("file://").size(); i < url.size(); ++i) {
        // An escape is a percent sign and two hex digits, so %20 becomes character 32, a space. A
        // percent sign with fewer than two characters behind it is copied unchanged.
        if (url[i] == '%' && i + 2 < url.size()) {
            path += char(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}
constexpr float kOpening = 4.0f; // the wait and the opening flight, with room to spare

// Compares the four channels exactly, which suits colours that are assigned rather than computed.
// Returning an AssertionResult lets a failing EXPECT_TRUE print both colours instead of just
// "false".
testing::AssertionResult SameColour(sky::Color a, sky::Color b) {
    if (a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") is not (" << b.r << ", "
           << b.g << ", " << b.b << ", " << b.a << ")";
}

// Each channel is first turned from its sRGB value into linear light, then weighted by how bright
// the eye finds it. The weights add up to 1, so black gives 0 and white gives 1.
double RelativeLuminance(sky::Color c) {
    const auto linear = [](float v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The ratio WCAG gives for text against its background, 1 to 21.
double Contrast(sky::Color a, sky::Color b) {
    // The brighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An account that answers at the next poll, as a client would; each saved-game request can
// be told to fail, and the cloud copy is plain bytes the test reads and writes.
class TestServices : public sky::GameServices {
public:
    bool online = true;
    // Tests may set this directly to start with a signed-in player; the menu learns of it when it
    // next checks.
    bool signedIn = false;
    bool silent = false; // requests are taken and never answered
    std::vector<std::uint8_t> cloud;
    std::string failing; // "open", "read" or "commit"
    // The log of what the menu asked for, in order. Tests read its first and last entries and its
    // length; calls such as setLanguage and answerScreen leave no entry.
    std::vector<std::string> requests;
    std::string language;

    void initialise(const sky::GameServicesConfig& config) override {
        requests.push_back(config.savedGames ? "initialise savedGames" : "initialise");
    }
    bool isSignedIn() const override { return signedIn; }
    void signIn(SignedIn done) override {
        requests.push_back("signIn");
        // The flag changes when the answer is delivered, not when the request is made, and before
        // the callback runs, so code in the callback already sees the new state.
        later([this, done] {
            signedIn = online;
            done(online);
        });
    }
    void signOut() override {
        requests.push_back("signOut");
        // Unlike signing in, this takes effect at once and has no answer to wait for.
        signedIn = false;
    }
    void reportScore(std::int64_t, std::string_view, Done) override {}
    void reportAchievement(std::string_view, double, Done) override {}
    void showLeaderboards() override {
        requests.push_back("showLeaderboards");
        m_screen.kind = sky::ServiceScreen::Kind::Leaderboards;
        // The version goes up on opening and on closing, so a reader can tell that the screen has
        // changed.
        ++m_screen.version;
    }
    void setLanguage(std::string_view code) override { language = code; }
    const sky::ServiceScreen& screen() const override { return m_screen; }
    void answerScreen(bool) override {
        m_screen.kind = sky::ServiceScreen::Kind::None;
        ++m_screen.version;
    }
    void showAchievements() override { requests.push_back("showAchievements"); }
    void openSavedGame(std::string_view name, Opened done) override {
        requests.push_back("open " + std::string(name));
        // The status is worked out when the answer is delivered, so `failing` counts as it stands
        // at the poll and not as it stood at the request. The handle is a fixed 1, which the other
        // two requests ignore.
        later([this, done] { done(status("open"), 1); });
    }
    void readSavedGame(int, Read done) override {
        requests.push_back("read");
        later([this, done] { done(status("read"), cloud); });
    }
    void commitSavedGame(int, std::string_view description, std::vector<std::uint8_t> bytes,
                         Done done) override {
        // The first 14 characters are "Saved game at " with its closing space. Cutting there keeps
        // the date and time out of the log, so tests do not depend on the clock.
        requests.push_back("commit " + std::string(description.substr(0, 14)));
        // The bytes are captured by value because the parameter is gone by the time the answer
        // runs. The cloud copy is replaced only on success, so a commit told to fail leaves it as
        // it was.
        later([this, done, bytes] {
            const sky::ServiceStatus s = status("commit");
            if (s == sky::ServiceStatus::Success) {
                cloud = bytes;
            }
            done(s);
        });
    }
    void poll() override {
        // The queue is emptied before the answers run. An answer may make the next request, as a
        // sync does when it goes from open to read to commit; that one lands in the fresh queue
        // and is answered at the following poll, and the loop does not walk a vector that is
        // growing.
        auto due = std::move(m_due);
        m_due.clear();
        for (auto& answer : due) {
            answer();
        }
    }

    std::string cloudText() const { return std::string(cloud.begin(), cloud.end()); }

private:
    sky::ServiceStatus status(const std::string& request) const {
        return failing == request ? sky::ServiceStatus::NotAvailable : sky::ServiceStatus::Success;
    }
    void later(std::function<void()> answer) {
        // A silent service drops the answer here, after the request has been logged, so the caller
        // waits for a callback that does not come.
        if (!silent) {
            m_due.push_back(std::move(answer));
        }
    }
    std::vector<std::function<void()>> m_due;
    sky::ServiceScreen m_screen;
};

// DataHolder is static and outlives the world, so the state is reset both before and after each
// test; otherwise one test's scores and settings would reach the next. The stage scene is
// registered empty: a start can then be seen from the scene's name without building the arena. The
// date is fixed because the daily round depends on it.
class MainMenuTest : public testing::Test {
protected:
    MainMenuTest() {
        skylorn::ResetGameState();
        world.platform().services = std::make_unique<TestServices>();
        world.addScene("scene_stageBase", [](sky::World&) {});
        world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
        world.render().setViewportSize(1280, 720);
        display().setLocalDate({2026, 3, 5});
    }
    ~MainMenuTest() override { skylorn::ResetGameState(); }

    static void SetBest(int stage, int normal, int daily) {
        using Setter = void (*)(int);
        // The score functions are overloaded as getter and setter, and the pointer type picks the
        // setter. `stage` counts from 0 and has to be below 3.
        static constexpr Setter kNormal[] = {DataHolder::NormalScore1, DataHolder::NormalScore2,
                                             DataHolder::NormalScore3};
        static constexpr Setter kDaily[] = {DataHolder::DailyScore1, DataHolder::DailyScore2,
                                            DataHolder::DailyScore3};
        kNormal[stage](normal);
        kDaily[stage](daily);
    }

    // Loads the main menu and waits out its opening, when input starts to count.
    void open() {
        // Each load builds a new menu, so `nav` is fetched again here and a pointer into the menu
        // before it must not be kept. Whether the load takes its values from the store or keeps
        // those in memory depends on DataHolder::FirstPlay, which many tests set first.
        world.loadSceneNow(skylorn::kMainMenuScene);
        nav = &world.object("Menu_Manager").component<Nav>();
        world.advance(kOpening);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
        }
    }
    // The key is down for one frame and up for the next, so a second call counts as a new press
    // and not as a key still held.
    void press(Key key) {
        input.pressKey(key);
        step();
        input.releaseKey(key);
        step();
    }
    // Flies to a panel the way the menu does and waits for the flight to end.
    void go(int panel) {
        // The panel's number changes on arrival, so the wait has to outlast the flight. A failed
        // ASSERT ends this helper but not the test that called it.
        nav->NextMenu(panel, true);
        world.advance(1.5f);
        ASSERT_EQ(nav->menuID, panel);
    }
    void choose(int row) {
        // The row is set directly, which keeps tests free of the rows above it. The wait
        // afterwards covers a flight, should the row start one, and gives service requests time to
        // be answered.
        nav->menuPos = row;
        press(Key::Return);
        world.advance(1.5f);
    }
    void nudge(int row, Key key) {
        // As choose, but without the wait: for changes that stay on the panel and for checks that
        // must see the very next frames.
        nav->menuPos = row;
        press(key);
    }
    sky::Vec2 screenPointOf(const sky::SceneObject& object) {
        const auto& camera = world.findWithTag("MainCamera")->component<sky::Camera>();
        // With a collider the point is its centre, since the clickable box need not lie around the
        // object's origin. Without one the origin itself is used.
        const auto* box = object.getComponent<sky::BoxCollider>();
        const sky::Vec3 at = object.transform().transformPoint(box ? box->center : sky::Vec3(0));
        return sky::Vec2(camera.worldToScreenPoint(at));
    }
    void click(const sky::SceneObject& object) {
        const sky::Vec2 at = screenPointOf(object);
        // The pointer arrives one frame before the button goes down, and press and release fall
        // into separate frames, so the menu sees the hover, the press and the release one after
        // another.
        input.setMousePosition(at);
        step();
        input.pressMouseButton(0);
        step();
        input.releaseMouseButton(0);
        step();
    }

    sky::HeadlessDisplay& display() { return sky::headlessDisplay(world.platform()); }
    // The cast holds only while a TestServices is installed; a test that puts in another service
    // must not call this.
    TestServices& services() { return static_cast<TestServices&>(*world.platform().services); }
    sky::KeyValueStore& store() { return *world.platform().store; }
    bool shown(int panel) const { return nav->m_Menus[std::size_t(panel)]->activeSelf(); }
    bool barShown(int bar) const { return nav->m_Bars[std::size_t(bar)]->activeSelf(); }
    const std::string& barText(int bar) const {
        return nav->m_Bars[std::size_t(bar)]->component<sky::TextLabel>().text();
    }
    const std::string& text(int op) const { return nav->m_Text_ops[std::size_t(op)]->text(); }
    const std::string& string(std::size_t i) const { return nav->stringList[i]; }
    bool iconShown(int icon) const {
        return nav->m_Icons[std::size_t(icon)]->sceneObject().activeSelf();
    }

    // `input` is taken from the world's platform, so `world` has to be declared first.
    sky::World world;
    sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
    Nav* nav = nullptr;
};

// Follows a start with an empty store. The defaults are in memory and in the store as soon as the
// scene is loaded, and the service is looked at after one step. Return is then pressed twice:
// during the opening it is ignored, after it the same key opens the play modes.
TEST_F(MainMenuTest, FirstStartSetsUpTheDefaultsAndOpensOnTheTitleOnceTheFlightEnds) {
    world.loadSceneNow(skylorn::kMainMenuScene);
    nav = &world.object("Menu_Manager").component<Nav>();
    EXPECT_TRUE(DataHolder::FirstAccess());
    EXPECT_EQ(DataHolder::op_Settings, (std::array<int, 7>{0, 0, 10, 10, 5, 0, 2}))
        << "no gamepad and no touch screen: the keys steer";
    EXPECT_EQ(store().getInt("FirstAccess"), 1);
    EXPECT_EQ(store().getInt("opSettings4"), 5) << "stored with the other defaults";
    step();
    ASSERT_FALSE(services().requests.empty());
    EXPECT_EQ(services().requests.front(), "initialise savedGames");
    EXPECT_EQ(world.platform().display->targetFrameRate(), 60);
    EXPECT_FALSE(world.platform().display->screenSleepAllowed());
    EXPECT_FALSE(world.platform().display->fullscreen()) << "full screen only when asked";

    press(Key::Return); // still flying in: nothing happens
    world.advance(1.0f);
    EXPECT_EQ(nav->menuID, Nav::kTitle);
    world.advance(kOpening);
    EXPECT_TRUE(sky::recordingMusic(world.platform()).isPlaying(nav->musicTitle));
    EXPECT_TRUE(shown(Nav::kTitle));
    for (int panel : {2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        EXPECT_FALSE(shown(panel)) << "panel " << panel;
    }
    EXPECT_EQ(nav->m_Main[0]->text(), "Play");
    EXPECT_EQ(text(25), "Sign in");
    EXPECT_TRUE(nav->m_Pointer->activeSelf()) << "the highlight is seen before the first key";
    press(Key::Return);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kPlayMode);
}

TEST_F(MainMenuTest, TheHighlightStartsOnTheFirstRowAndTheFirstStepDownLeavesIt) {
    open();
    // Three things have to hold: the mark is active, it hangs under the title panel, and it has
    // exactly the row's height. Comparing the parent matters because local heights mean nothing
    // between different panels.
    const auto pointerOn = [&](int row) {
        return nav->m_Pointer->activeSelf() &&
               nav->m_Pointer->parent() == nav->m_Menus[Nav::kTitle] &&
               nav->m_Pointer->transform().localPosition().y ==
                   nav->m_Main[std::size_t(row)]->transform().localPosition().y;
    };
    EXPECT_TRUE(pointerOn(0)) << "Play is highlighted before any key";
    press(Key::Down);
    EXPECT_EQ(nav->menuPos, 1);
    EXPECT_TRUE(pointerOn(1));
    press(Key::Up);
    EXPECT_TRUE(pointerOn(0));
    press(Key::Return);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kPlayMode);
    EXPECT_TRUE(nav->m_Pointer->activeSelf()) << "and on every panel reached";
}

// The mark stands left of the row's text, where the play-mode icons must not be.
TEST_F(MainMenuTest, ThePointerLeavesTheDailyTickAndTheServiceLightInSight) {
    open();
    go(Nav::kPlayMode);
    const sky::SceneObject& mark = nav->m_Pointer->child("pointer_mark");
    const float markHalf = mark.component<sky::TextLabel>().characterSize / 2.0f;
    // The mark and the icon are treated as squares, which are apart when their centres differ by
    // more than the two half sizes on at least one axis; hence the larger of the two gaps. The
    // inner loop presses Down after each row, and the press after the last row wraps to row 0,
    // where the next icon's pass begins.
    for (const std::size_t icon : {Nav::kServiceLight, Nav::kPlayedTodayIcon}) {
        const sky::SpriteRenderer& sprite = *nav->m_Icons[icon];
        const sky::Vec3 scale = sprite.transform().lossyScale();
        const float iconHalf = std::max(sprite.size.x * scale.x, sprite.size.y * scale.y) / 2.0f;
        for (int row = 0; row < int(nav->m_PlayMode.size()); ++row, press(Key::Down)) {
            ASSERT_EQ(nav->menuPos, row);
            const sky::Vec3 gap = mark.transform().position() - sprite.transform().position();
            EXPECT_GT(std::max(std::abs(gap.x), std::abs(gap.y)), markHalf + iconHalf)
                << "icon " << icon << ", row " << row;
        }
    }
}

TEST_F(MainMenuTest, ClickingAnArrowHighlightsItsRow) {
    // Pairs an arrow's index with the settings row it belongs to. Rows 7 and 8 appear with both of
    // their arrows, since either one has to move the highlight.
    struct Case {
        std::size_t arrow;
        int row;
    } cases[] = {{1, 0},  {5, 1},  {7, 2},  {9, 3},  {10, 4},
                 {13, 6}, {20, 7}, {21, 7}, {22, 8}, {23, 8}};
    open();
    go(Nav::kSettingsPanel);
    for (const Case& c : cases) {
        // Up from row 0 wraps to row 9, so the highlight starts each case on a row that none of
        // these arrows belongs to. A click that left it alone would be noticed.
        nav->menuPos = 0;
        press(Key::Up); // on back, away from every arrow
        ASSERT_EQ(nav->menuPos, 9);
        click(nav->m_Arrows[c.arrow]->sceneObject());
        step(2);
        EXPECT_EQ(nav->menuPos, c.row) << "arrow " << c.arrow;
        EXPECT_EQ(nav->m_Pointer->transform().localPosition().y,
                  nav->m_Settings[std::size_t(c.row)]->transform().localPosition().y)
            << "arrow " << c.arrow;
    }
}

// The flight to the choices is kept, but what it shows is the panel, not the meadow between.
TEST_F(MainMenuTest, AFlightToTheChoicesHasItsPanelInSightEarly) {
    struct Case {
        int from;
        int to;
    } cases[] = {{Nav::kOptionsPanel, Nav::kPowerUpsPanel},
                 {Nav::kOptionsPanel, Nav::kCharactersPanel},
                 {Nav::kOptionsPanel, Nav::kRobotsPanel},
                 {Nav::kScoresPanel, Nav::kStatisticsPanel}};
    open();
    const auto& camera = world.findWithTag("MainCamera")->component<sky::Camera>();
    // The number of the panel stays that of the start until the flight ends, which shows that the
    // camera is still under way when the card is measured. The card's x has to lie within the
    // viewport's 1280 pixels. The last second completes the flight, so the next case can start
    // from a settled menu.
    for (const Case& c : cases) {
        go(c.from);
        nav->NextMenu(c.to, true);
        world.advance(0.45f); // half of the flight
        ASSERT_EQ(nav->menuID, c.from) << "still flying";
        const sky::SceneObject& card = nav->m_Menus[std::size_t(c.to)]->child("card");
        const sky::Vec3 at = camera.worldToScreenPoint(card.transform().position());
        EXPECT_GT(at.x, 0.0f) << "panel " << c.to;
        EXPECT_LT(at.x, 1280.0f) << "panel " << c.to;
        world.advance(1.0f);
    }
}

// The setting has two values, so Left and Right both switch it: Right goes to reduced, the left
// arrow back to full, and Left to reduced again. The store is read with a default of -1, which
// tells a missing key from a stored 0. Changing the language has to rename the value without
// changing it.
TEST_F(MainMenuTest, ShakesAndFlashesAreReducedFromTheSettingsAndStayReduced) {
    open();
    go(Nav::kSettingsPanel);
    const sky::TextLabel& value = *nav->m_Text_ops[Nav::kEffectsText];
    EXPECT_EQ(nav->m_Settings[7]->text(), "Shakes and flashes");
    EXPECT_EQ(value.text(), "Full");
    nudge(7, Key::Right);
    EXPECT_TRUE(DataHolder::ReducedEffects());
    EXPECT_EQ(value.text(), "Reduced");
    EXPECT_EQ(store().getInt("opReducedEffects", -1), 1);
    click(nav->m_Arrows[20]->sceneObject());
    step(2);
    EXPECT_FALSE(DataHolder::ReducedEffects()) << "the left arrow steps back";
    EXPECT_EQ(value.text(), "Full");
    nudge(7, Key::Left);
    nudge(1, Key::Right); // the language
    EXPECT_EQ(nav->m_Settings[7]->text(), "Tremores e clarões");
    EXPECT_EQ(value.text(), "Reduzidos");
}

TEST_F(MainMenuTest, TextGrowsFromTheSettingsAndTheChoiceIsKept) {
    open();
    go(Nav::kSettingsPanel);
    const sky::TextLabel& value = *nav->m_Text_ops[Nav::kTextSizeText];
    const sky::TextLabel& caption = *nav->m_Settings[8];
    EXPECT_EQ(caption.text(), "Text size");
    EXPECT_EQ(value.text(), "Normal");
    nudge(8, Key::Right);
    EXPECT_TRUE(DataHolder::LargerText());
    EXPECT_EQ(value.text(), "Large");
    EXPECT_EQ(store().getInt("opLargerText", -1), 1);
    // The scale is read after a step, when the labels have had a frame to take the new size. Going
    // back to normal has to bring the scale to exactly 1 again, not leave it enlarged.
    step(1);
    EXPECT_FLOAT_EQ(caption.scale, skylorn::TextSizes::kLargerScale);
    click(nav->m_Arrows[22]->sceneObject());
    step(2);
    EXPECT_FALSE(DataHolder::LargerText()) << "the left arrow steps back";
    EXPECT_FLOAT_EQ(caption.scale, 1.0f);
    nudge(8, Key::Left);
    nudge(1, Key::Right); // the language
    EXPECT_EQ(caption.text(), "Tamanho do texto");
    EXPECT_EQ(value.text(), "Grande");
}

TEST_F(MainMenuTest, StoredViewingChoicesAreReadBackAndDamagedOnesMended) {
    const struct {
        const char* key;
        // A plain function pointer is enough because the lambdas capture nothing; they pick the
        // getter from an overloaded name.
        bool (*read)();
        int stored;
        bool on;
        int afterwards;
    } cases[] = {
        {"opReducedEffects", [] { return DataHolder::ReducedEffects(); }, 1, true, 1},
        {"opReducedEffects", [] { return DataHolder::ReducedEffects(); }, 0, false, 0},
        {"opReducedEffects", [] { return DataHolder::ReducedEffects(); }, 7, false, 0},
        {"opLargerText", [] { return DataHolder::LargerText(); }, 1, true, 1},
        {"opLargerText", [] { return DataHolder::LargerText(); }, 0, false, 0},
        {"opLargerText", [] { return DataHolder::LargerText(); }, -2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // The order matters. Resetting the state makes the next load read the store, and
        // FirstAccess is set so that the start does not count as the first one, which would write
        // defaults over the value under test.
        skylorn::ResetGameState();
        store().deleteAll();
        store().setInt("FirstAccess", 1);
        store().setInt(c.key, c.stored);
        open();
        EXPECT_EQ(c.read(), c.on);
        // Damaged values do not merely read as off: the stored 7 or -2 is replaced by 0.
        EXPECT_EQ(store().getInt(c.key, -1), c.afterwards);
    }
}

TEST_F(MainMenuTest, FrameRateIsHalvedOnlyWhereHalfStillReachesSixty) {
    const struct {
        int hz;
        int fps;
    } cases[] = {{60, 60}, {75, 75}, {90, 90}, {119, 119}, {120, 60}, {144, 72}, {240, 120}};
    // 120 Hz halves to 60 and 144 Hz to 72, but half of 119 would be 59.5, so that rate is kept
    // whole.
    for (const auto& c : cases) {
        EXPECT_EQ(Nav::FrameRateFor(c.hz), c.fps) << c.hz << " Hz";
    }
}

// The first load fills memory from the store, and a key that is missing gets its default:
// opSettings6 was not written and reads as 2. After FirstPlay(false) a load counts as a return
// from a round, so the 5 written behind the menu's back is ignored and 321 stays.
TEST_F(MainMenuTest, LaterStartsReadTheStoreAndReturnsToTheMenuDoNot) {
    store().setInt("FirstAccess", 1);
    store().setInt("opSettings3", 4);
    store().setInt("opStatistics0", 321);
    store().setInt("NS2", 17);
    open();
    EXPECT_FALSE(DataHolder::FirstAccess());
    EXPECT_EQ(DataHolder::op_Settings[3], 4);
    EXPECT_EQ(DataHolder::op_Settings[6], 2) << "a missing key reads its first-start value";
    EXPECT_EQ(DataHolder::op_Statistics[0], 321);
    EXPECT_EQ(DataHolder::NormalScore2(), 17);

    DataHolder::FirstPlay(false);
    store().setInt("opStatistics0", 5);
    open();
    EXPECT_EQ(DataHolder::op_Statistics[0], 321) << "memory is the master copy";
}

TEST_F(MainMenuTest, DailyPlayIsOncePerCalendarDay) {
    const struct {
        const char* name;
        sky::LocalDate played;
        sky::LocalDate today;
        bool refused;
    } cases[] = {
        {"same day", {2026, 3, 5}, {2026, 3, 5}, true},
        {"next day", {2026, 3, 5}, {2026, 3, 6}, false},
        {"11 January does not block 1 November", {2026, 1, 11}, {2026, 11, 1}, false},
        {"1 November does not block 11 January", {2027, 11, 1}, {2027, 1, 11}, false},
        {"same day a year on", {2026, 3, 5}, {2027, 3, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        // A stage start turns FirstPlay off, so it is turned on again for each case; with the
        // emptied store this forgets the daily round of the case before.
        DataHolder::FirstPlay(true);
        display().setLocalDate(c.played);
        open();
        go(Nav::kPlayMode);
        choose(1);
        ASSERT_EQ(nav->menuID, Nav::kStage);
        EXPECT_EQ(DataHolder::GameMode(), 1);
        EXPECT_EQ(text(26), string(MainMenu_Text::kNormalMode + 1));
        choose(0);
        step();
        ASSERT_EQ(world.sceneName(), "scene_stageBase");

        // The second load is a return to the menu, not a new launch, so the day has to be judged
        // on each load. The same calendar day refuses the daily row and a different one opens the
        // stage panel.
        display().setLocalDate(c.today);
        open();
        EXPECT_EQ(nav->dailyPlay, c.refused);
        EXPECT_EQ(iconShown(1), c.refused) << "the played-today mark";
        go(Nav::kPlayMode);
        choose(1);
        EXPECT_EQ(nav->menuID, c.refused ? Nav::kPlayMode : Nav::kStage);
    }
}

TEST_F(MainMenuTest, ARefusedActionSoundsItsRefusalAndShakesWhatRefused) {
    // Counts the log's calls for one sound. The space after the number keeps sound 1 from matching
    // sound 12.
    const auto plays = [this](int sound) {
        int count = 0;
        for (const std::string& call : sky::recordingSoundPool(world.platform()).log().calls()) {
            count += call.starts_with("play " + std::to_string(sound) + " ") ? 1 : 0;
        }
        return count;
    };
    const struct {
        const char* name;
        int panel;
        std::function<void()> act;
        // A function and not a pointer, because the menu and its objects are built anew for each
        // case and do not exist yet when this table is made.
        std::function<const sky::SceneObject*()> refused; // what shakes
    } cases[] = {
        {"Start on a locked stage", Nav::kStage,
         [&] {
             DataHolder::GameStage(1);
             nudge(0, Key::Return);
         },
         [&] { return &nav->m_Icons[Nav::kStagePicture]->sceneObject(); }},
        {"Right past the last power-up unlocked", Nav::kPowerUpsPanel,
         [&] { nudge(0, Key::Right); },
         [&] { return &nav->m_Icons[Nav::kPowerUpIcons + 1]->sceneObject(); }},
        {"Right past the last skin unlocked", Nav::kRobotsPanel, [&] { nudge(0, Key::Right); },
         [&] { return &nav->m_Icons[Nav::kSkinIcons + 1]->sceneObject(); }},
        {"Daily when played today", Nav::kPlayMode,
         [&] {
             nav->dailyPlay = true;
             nudge(1, Key::Return);
         },
         [&] { return &nav->m_PlayMode[1]->sceneObject(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no cores and no robots the first locked item is the one right after the starting
        // choice, which is why the power-up and skin cases expect icon number 1 of their group to
        // shake.
        DataHolder::op_Statistics = {};
        open();
        go(c.panel);
        // The log runs on from case to case, so both counts are taken just before the action and
        // compared as differences. The resting position is read at the same point, before anything
        // shakes.
        const int clicks = plays(nav->soundMenu);
        const int refusals = plays(nav->soundRefused);
        const sky::SceneObject& element = *c.refused();
        const sky::Vec3 rest = element.transform().localPosition();
        c.act();
        EXPECT_EQ(nav->menuID, c.panel) << "refused: nothing opens";
        EXPECT_EQ(world.sceneName(), "scene_Main");
        EXPECT_EQ(plays(nav->soundRefused), refusals + 1);
        EXPECT_EQ(plays(nav->soundMenu), clicks) << "the refusal instead of the click";
        EXPECT_EQ(nav->refusalShake->Target(), &element);
        world.advance(skylorn::RefusalShake::kSeconds + 0.1f);
        EXPECT_EQ(element.transform().localPosition(), rest) << "back where it was";
    }
}

TEST_F(MainMenuTest, LocksSayWhatOpensThemAndHowFarItIs) {
    // FirstPlay(false) makes the load keep the numbers set below instead of reading them from the
    // empty store.
    DataHolder::FirstPlay(false);
    DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
    DataHolder::op_Statistics[0] = 23;                                          // cores
    DataHolder::op_Statistics[std::size_t(DataHolder::DestroyedIndex(2))] = 12; // robots
    open();
    const auto line = [](const sky::TextLabel* label) {
        return label->sceneObject().activeSelf() ? label->text() : std::string("(hidden)");
    };
    // The next goal for power-ups is 80 cores and for skins 100 robots; 23 and 12 are the counts
    // set above, so each line pairs the present count with the nearest threshold.
    EXPECT_EQ(line(nav->powerUpLockText), "Collect 80 cores  23/80");
    EXPECT_EQ(line(nav->skinLockText), "Destroy 100 robots  12/100");
    EXPECT_EQ(line(nav->characterLockText), "(hidden)") << "the random choice is never locked";
    EXPECT_EQ(line(nav->dailyLockText), "(hidden)") << "today's daily round is still to play";

    go(Nav::kCharactersPanel);
    nudge(0, Key::Right);
    nudge(0, Key::Right);
    ASSERT_EQ(DataHolder::op_Options[DataHolder::kCharacterChoice], 2);
    EXPECT_EQ(line(nav->characterLockText), "Destroy 60 robots  12/60");
    nudge(0, Key::Left);
    EXPECT_EQ(line(nav->characterLockText), "(hidden)");

    go(Nav::kStage);
    // The stage is set behind the menu's back, so TextChange has to be called to refresh the line.
    // A locked stage shows its goal where an open one shows its best score: stage 2 needs 300
    // cores and 23 are there.
    DataHolder::GameStage(2);
    nav->TextChange(Nav::kStage, 0);
    EXPECT_EQ(text(Nav::kBestScoreText), "Collect 300 cores  23/300");
    DataHolder::GameStage(0);
    nav->TextChange(Nav::kStage, 0);
    EXPECT_EQ(text(Nav::kBestScoreText).rfind("Best", 0), 0u) << text(Nav::kBestScoreText);

    // The flag alone changes no label, so LockTexts is called to apply it.
    nav->dailyPlay = true;
    nav->LockTexts();
    EXPECT_EQ(line(nav->dailyLockText), "Come back tomorrow");
}

TEST_F(MainMenuTest, StagesUnlockEveryHundredAndFiftyCores) {
    const struct {
        int cores;
        int stage;
        bool starts;
    } cases[] = {{0, 0, true}, {149, 1, false}, {150, 1, true}, {299, 2, false}, {300, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores, stage " << c.stage);
        DataHolder::FirstPlay(false);
        DataHolder::op_Statistics = {};
        DataHolder::op_Statistics[0] = c.cores;
        DataHolder::GameStage(0);
        open();
        go(Nav::kPlayMode);
        choose(0);
        ASSERT_EQ(nav->menuID, Nav::kStage);
        // The arrows reach a locked stage too. Its name is shown and its picture is the lock; it
        // is the confirmation afterwards that does nothing, leaving the menu scene in place.
        for (int i = 0; i < c.stage; ++i) {
            nudge(0, Key::Right);
        }
        EXPECT_EQ(DataHolder::GameStage(), c.stage);
        EXPECT_EQ(text(0), string(MainMenu_Text::kStageNames + std::size_t(c.stage)));
        EXPECT_EQ(nav->m_Icons[2]->texture == nav->lockPicture, !c.starts) << "the lock picture";
        choose(0);
        step();
        EXPECT_EQ(world.sceneName() == "scene_stageBase", c.starts);
    }
}

TEST_F(MainMenuTest, StageArrowsWrapAndBrowseLockedStages) {
    open();
    go(Nav::kStage);
    // From stage 0 Left wraps to 2, although the fresh state has no cores for it, and Right wraps
    // back to 0.
    nudge(0, Key::Left);
    EXPECT_EQ(DataHolder::GameStage(), 2);
    nudge(0, Key::Right);
    EXPECT_EQ(DataHolder::GameStage(), 0);
}

TEST_F(MainMenuTest, PowerUpsCycleThroughTheOnesTheCoresUnlocked) {
    const struct {
        int cores;
        int from;
        Key key;
        int to;
    } cases[] = {
        {0, 0, Key::Right, 0},   {0, 0, Key::Left, 0},    {79, 0, Key::Right, 0},
        {80, 0, Key::Right, 1},  {80, 1, Key::Right, 0},  {80, 0, Key::Left, 1},
        {320, 3, Key::Right, 4}, {320, 4, Key::Right, 0}, {320, 0, Key::Left, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores, from " << c.from);
        DataHolder::FirstPlay(false);
        DataHolder::op_Statistics[0] = c.cores;
        DataHolder::op_Options[0] = c.from;
        open();
        go(Nav::kOptionsPanel);
        choose(0);
        ASSERT_EQ(nav->menuID, Nav::kPowerUpsPanel);
        nudge(0, c.key);
        EXPECT_EQ(DataHolder::op_Options[0], c.to);
        EXPECT_TRUE(nav->toSave);
        EXPECT_EQ(text(9), string(MainMenu_Text::kPowerUpNames + std::size_t(c.to)));
        // Icon 3 marks the choice by standing exactly where the chosen power-up's own icon is.
        EXPECT_EQ(nav->m_Icons[3]->transform().localPosition(),
                  nav->m_Icons[std::size_t(6 + c.to)]->transform().localPosition());
        // The division drops the remainder: 79 cores leave four locks, 80 leave three, and 320 or
        // more leave none. Choice 0 has no lock, so the count starts at 1.
        const int locked = 4 - std::min(c.cores / 80, 4);
        int lockPictures = 0;
        for (int p = 1; p <= 4; ++p) {
            lockPictures += nav->m_Icons[std::size_t(6 + p)]->texture == nav->lockPicture;
        }
        EXPECT_EQ(lockPictures, locked);
    }
}

// Left from choice 0 wraps to 8, which is locked here, shows the lock and wears the locked
// material. Browsing to it is allowed, but each of the four ways off the panel has to put the
// choice back to 0 and hide the locked figure, so a round cannot begin with it.
TEST_F(MainMenuTest, ALockedCharacterNeverLeavesTheCharacterPanel) {
    enum class Way { ConfirmOnChoice, BackRow, Escape, ClickOnBack };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"confirm on the choice", Way::ConfirmOnChoice},
                {"the back row", Way::BackRow},
                {"Escape", Way::Escape},
                {"a click on the back row", Way::ClickOnBack}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        // The choice is set to 0 for each way, and the menu is loaded again, so no case starts
        // from what the last one left.
        DataHolder::FirstPlay(false);
        DataHolder::op_Options[1] = 0;
        open();
        go(Nav::kOptionsPanel);
        choose(1);
        ASSERT_EQ(nav->menuID, Nav::kCharactersPanel);
        EXPECT_TRUE(nav->chars[0]->activeSelf());
        nudge(0, Key::Left);
        EXPECT_EQ(DataHolder::op_Options[1], 8);
        EXPECT_TRUE(iconShown(4));
        EXPECT_TRUE(nav->chars[8]->parent()->activeSelf());
        EXPECT_EQ(nav->chars[8]->getComponentInChildren<sky::MeshRenderer>(true)->sharedMaterial(),
                  nav->materials[0]);
        switch (w.way) {
        case Way::ConfirmOnChoice:
            choose(0);
            break;
        case Way::BackRow:
            choose(1);
            break;
        case Way::Escape:
            press(Key::Escape);
            world.advance(1.5f);
            break;
        case Way::ClickOnBack:
            click(nav->m_Characters[1]->sceneObject());
            world.advance(1.5f);
            break;
        }
        EXPECT_EQ(DataHolder::op_Options[1], 0);
        EXPECT_FALSE(iconShown(4));
        EXPECT_TRUE(nav->chars[0]->activeSelf());
        EXPECT_FALSE(nav->chars[8]->parent()->activeSelf());
    }
}

// The robots of different types are added up: 60 and 40 make 100. That is enough for character 2,
// which needs 60, but not for character 4, which keeps the locked material. Leaving the panel
// keeps an unlocked choice, the counterpart to the test before.
TEST_F(MainMenuTest, AnUnlockedCharacterAndSkinStayChosen) {
    DataHolder::FirstPlay(false);
    DataHolder::op_Statistics[2] = 60;  // robots of type 1 destroyed
    DataHolder::op_Statistics[10] = 40; // and of type 5: 100 in all
    open();
    go(Nav::kCharactersPanel);
    nudge(0, Key::Right);
    nudge(0, Key::Right);
    EXPECT_EQ(DataHolder::op_Options[1], 2);
    EXPECT_FALSE(iconShown(4));
    EXPECT_NE(nav->chars[2]->getComponentInChildren<sky::MeshRenderer>(true)->sharedMaterial(),
              nav->materials[0]);
    EXPECT_EQ(nav->chars[4]->getComponentInChildren<sky::MeshRenderer>(true)->sharedMaterial(),
              nav->materials[0]);
    press(Key::Escape);
    world.advance(1.5f);
    EXPECT_EQ(DataHolder::op_Options[1], 2);

    go(Nav::kRobotsPanel);
    // Skin 1 opens at 100 robots, so Right reaches it and its texture goes onto the shared robot
    // material. The next press finds skin 2 shut and wraps to 0.
    nudge(0, Key::Right);
    EXPECT_EQ(DataHolder::op_Options[2], 1);
    EXPECT_EQ(nav->materials[2]->getTexture("_MainTex"), nav->botTextures[1]);
    nudge(0, Key::Right);
    EXPECT_EQ(DataHolder::op_Options[2], 0) << "skin 2 needs 200 robots";
}

TEST_F(MainMenuTest, SettingsRowsWrapOrClampAndMarkTheChange) {
    const struct {
        int row;
        int setting;
        int from;
        Key key;
        int to;
    } cases[] = {
        {0, 0, 1, Key::Right, 0}, {1, 1, 4, Key::Right, 0},   {1, 1, 0, Key::Left, 4},
        {2, 2, 0, Key::Left, 0},  {3, 3, 10, Key::Right, 10}, {4, 4, 5, Key::Right, 0},
        {4, 4, 0, Key::Left, 5},  {6, 6, 10, Key::Right, 10}, {6, 6, 2, Key::Left, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.from);
        DataHolder::FirstPlay(false);
        DataHolder::op_Settings = {0, 0, 5, 5, 0, 0, 3};
        DataHolder::op_Settings[std::size_t(c.setting)] = c.from;
        open();
        go(Nav::kSettingsPanel);
        // Cleared after the panel is reached, so the flag seen below comes from the key press. It
        // is set even when the value is already at its limit and does not move.
        nav->toSave = false;
        nudge(c.row, c.key);
        EXPECT_EQ(DataHolder::op_Settings[std::size_t(c.setting)], c.to);
        EXPECT_TRUE(nav->toSave);
        EXPECT_EQ(text(2 + c.row), MainMenu_Text::SettingsRow(nav->stringList, c.row));
    }
}

// A player who picks tilt on a machine without a motion sensor is told how the mouse tilts.
TEST_F(MainMenuTest, TheTiltHintShowsWhereTheMouseStandsInForTheSensor) {
    // The hint needs both conditions: the tilt scheme is chosen, and the tilt comes from the
    // mouse. The text is filled in for each case, so hiding is done by switching the object off
    // and not by emptying the label.
    const struct {
        const char* name;
        int scheme;
        bool fromMouse;
        bool shown;
    } cases[] = {
        {"tilt by the mouse", DataHolder::kControlTilt, true, true},
        {"tilt by a sensor", DataHolder::kControlTilt, false, false},
        {"keys", DataHolder::kControlKeys, true, false},
        {"fixed joystick", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataHolder::FirstPlay(false);
        DataHolder::op_Settings = {0, 0, 10, 10, c.scheme, 0, 2};
        input.setTiltFromMouse(c.fromMouse);
        open();
        go(Nav::kSettingsPanel);
        EXPECT_EQ(nav->tiltHint->sceneObject().activeInHierarchy(), c.shown);
        EXPECT_EQ(nav->tiltHint->text(), string(MainMenu_Text::kTiltHint));
    }
}

TEST_F(MainMenuTest, TheTiltHintFollowsTheSchemeRowAndASensorThatComes) {
    DataHolder::FirstPlay(false);
    DataHolder::op_Settings = {0, 0, 10, 10, DataHolder::kControlGamepad, 0, 2};
    // The machine has no sensor from the start, so the scheme alone decides at first. One step to
    // the right of the gamepad scheme lies tilt, and the hint appears; once a sensor takes over it
    // has to go again while the panel stays open.
    input.setTiltFromMouse(true);
    open();
    go(Nav::kSettingsPanel);
    const sky::SceneObject& hint = nav->tiltHint->sceneObject();
    EXPECT_FALSE(hint.activeInHierarchy());
    nudge(4, Key::Right);
    ASSERT_EQ(DataHolder::op_Settings[4], DataHolder::kControlTilt);
    step();
    EXPECT_TRUE(hint.activeInHierarchy());
    nudge(1, Key::Right); // French
    EXPECT_EQ(nav->tiltHint->text(), string(MainMenu_Text::kTiltHint));
    EXPECT_NE(nav->tiltHint->text(), "Hold the right mouse button to tilt");
    input.setTiltFromMouse(false); // a gamepad's motion sensor reports
    step(2);
    EXPECT_FALSE(hint.activeInHierarchy());
}

// A player may close the window from the menu: nothing waits for a stage start.
TEST_F(MainMenuTest, EveryChangeIsStoredAtOnce) {
    const struct {
        const char* name;
        int panel;
        int row;
        Key key;
        const char* stored;
        int value;
    } cases[] = {
        {"effects volume", Nav::kSettingsPanel, 2, Key::Left, "opSettings2", 4},
        {"language", Nav::kSettingsPanel, 1, Key::Right, "opSettings1", 1},
        {"control scheme", Nav::kSettingsPanel, 4, Key::Right, "opSettings4", 1},
        {"start delay", Nav::kSettingsPanel, 6, Key::Left, "opSettings6", 2},
        {"shakes and flashes", Nav::kSettingsPanel, 7, Key::Right, "opReducedEffects", 1},
        {"text size", Nav::kSettingsPanel, 8, Key::Right, "opLargerText", 1},
        {"power-up", Nav::kPowerUpsPanel, 0, Key::Right, "opOptions0", 1},
        {"character", Nav::kCharactersPanel, 0, Key::Right, "opOptions1", 1},
        {"robot skin", Nav::kRobotsPanel, 0, Key::Right, "opOptions2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is emptied for each case and read with -1 as default, so a value found
        // afterwards was written during that case.
        store().deleteAll();
        DataHolder::FirstPlay(false);
        DataHolder::op_Settings = {0, 0, 5, 5, 0, 0, 3};
        DataHolder::op_Options = {};
        DataHolder::op_Statistics[0] = 80;  // a power-up unlocked
        DataHolder::op_Statistics[2] = 100; // a character and a robot skin
        open();
        go(c.panel);
        nudge(c.row, c.key);
        // The store is read right after the key press, with no stage start and no leaving of the
        // panel in between. The untouched setting 3 is found there too, since one change writes
        // the settings together.
        EXPECT_EQ(store().getInt(c.stored, -1), c.value);
        EXPECT_EQ(store().getInt("opSettings3", -1), 5) << "the others go with it";
        EXPECT_EQ(world.sceneName(), skylorn::kMainMenuScene);
    }

    // Row 5 takes the device's present tilt as its centre: x and y of the acceleration are stored
    // as they are at the moment of the press.
    store().deleteAll();
    go(Nav::kSettingsPanel);
    input.setAcceleration({0.25f, -0.5f, -0.8f});
    choose(5);
    EXPECT_FLOAT_EQ(store().getFloat("tiltCenterX", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(store().getFloat("tiltCenterY", -1.0f), -0.5f);

    // A locked character is the one choice that may be stored and then taken back: 8 is written
    // while it is being looked at, and leaving the panel writes 0 over it.
    go(Nav::kCharactersPanel);
    nudge(0, Key::Left);
    ASSERT_EQ(store().getInt("opOptions1"), 8) << "locked, but chosen for now";
    press(Key::Escape);
    world.advance(1.5f);
    EXPECT_EQ(store().getInt("opOptions1", -1), 0) << "leaving the panel mends it";
}

TEST_F(MainMenuTest, ChangingTheLanguageRefillsEveryLabel) {
    DataHolder::FirstPlay(false);
    // Language 2 is set in memory before the load, so one step to the right lands on 3, whose code
    // is FRA. The labels are compared with the menu's own string list, and the last check makes
    // sure that this list is no longer the English one.
    DataHolder::op_Settings[1] = 2;
    open();
    go(Nav::kSettingsPanel);
    nudge(1, Key::Right);
    EXPECT_EQ(text(3), "FRA");
    EXPECT_EQ(services().language, "FRA");
    EXPECT_EQ(nav->m_Main[0]->text(), nav->stringList[1]);
    EXPECT_EQ(text(21).rfind(nav->stringList[MainMenu_Text::kRoundsCaption], 0), 0u);
    EXPECT_NE(nav->m_Main[0]->text(), "Play");
}

TEST_F(MainMenuTest, AStageStartStoresTheChoicesAndLoadsTheArena) {
    DataHolder::FirstPlay(false);
    // 400 cores are more than the 300 that stage 2 needs, so two steps to the right give a stage
    // that starts.
    DataHolder::op_Statistics[0] = 400;
    DataHolder::op_Settings = {0, 0, 6, 7, 2, 0, 4};
    open();
    go(Nav::kSettingsPanel);
    nudge(3, Key::Left);
    go(Nav::kPlayMode);
    choose(0);
    nudge(0, Key::Right);
    nudge(0, Key::Right);
    // Built before the start, as is the check of the loading text, because the start replaces the
    // scene and `nav` with it.
    const std::string release = "release " + std::to_string(nav->musicTitle);
    EXPECT_EQ(barText(1), string(MainMenu_Text::kLoading));
    choose(0);
    EXPECT_EQ(world.sceneName(), "scene_stageBase");
    EXPECT_EQ(DataHolder::GameMode(), 0);
    EXPECT_EQ(DataHolder::GameStage(), 2);
    EXPECT_EQ(store().getInt("opOptions1"), 0);
    EXPECT_FALSE(DataHolder::FirstPlay());
    // Setting 3 went from 7 to 6 on the panel, and setting 6 was not touched and keeps its 4.
    // Releasing the title music has to be the last call, so nothing of it is played after the
    // scene change.
    EXPECT_EQ(store().getInt("opSettings3"), 6);
    EXPECT_EQ(store().getInt("opSettings6"), 4);
    EXPECT_FALSE(store().hasKey("todayString")) << "a normal round leaves the daily play";
    const auto& music = sky::recordingMusic(world.platform()).log().calls();
    EXPECT_EQ(music.back(), release);
}

// Nothing is changed here, so what the store holds are the defaults, and the start writes choices
// that were not made as well. After it the first start is over.
TEST_F(MainMenuTest, TheFirstStagesStartStoresTheDefaultsUnchanged) {
    open();
    go(Nav::kStage);
    choose(0);
    step();
    EXPECT_EQ(store().getInt("opSettings2"), 10);
    EXPECT_EQ(store().getInt("opSettings6"), 2);
    EXPECT_TRUE(store().hasKey("opOptions1"));
    EXPECT_FALSE(DataHolder::FirstAccess());
}

TEST_F(MainMenuTest, SignInOfflineKeepsTheRedLightAndGreyRows) {
    // Takes the place of the scripted account, so services() is off limits in this test. The
    // attempt fails and the menu has to look as it did before: red pulsing light, the sign-in
    // text, grey rows, and the panel back on screen.
    world.platform().services = std::make_unique<sky::OfflineGameServices>();
    open();
    go(Nav::kPlayMode);
    choose(2);
    step(3);
    EXPECT_FALSE(DataHolder::conectedGPG);
    EXPECT_TRUE(SameColour(nav->m_Icons[0]->colour, (sky::Color{1.0f, 0.0f, 0.0f, 1.0f})));
    EXPECT_TRUE(nav->m_Icons[0]->getComponent<skylorn::IconPulse>()->enabled());
    EXPECT_EQ(text(25), string(MainMenu_Text::kSignIn));
    for (int row : {0, 1, 3}) {
        EXPECT_TRUE(SameColour(nav->m_Stats[std::size_t(row)]->colour,
                               (sky::Color{0.5f, 0.5f, 0.5f, 1.0f})));
    }
    EXPECT_TRUE(shown(Nav::kPlayMode));
    EXPECT_FALSE(nav->connectingGPG);
}

TEST_F(MainMenuTest, SignInOnlineLightsGreenAndSignOutTurnsItBack) {
    open();
    go(Nav::kPlayMode);
    // Done by hand and not with choose, whose waiting would run past the state to be seen. One
    // step takes the request, and the answer is not delivered until a later poll, so the busy bar
    // can be checked in between.
    nav->menuPos = 2;
    input.pressKey(Key::Return);
    step();
    input.releaseKey(Key::Return);
    EXPECT_TRUE(nav->connectingGPG) << "busy until the answer";
    EXPECT_TRUE(barShown(2));
    EXPECT_EQ(barText(2), string(MainMenu_Text::kSigningIn));
    EXPECT_FALSE(shown(Nav::kPlayMode));
    step(2);
    EXPECT_TRUE(DataHolder::conectedGPG);
    EXPECT_TRUE(SameColour(nav->m_Icons[0]->colour, (sky::Color{0.0f, 1.0f, 0.5f, 1.0f})));
    EXPECT_FALSE(nav->m_Icons[0]->getComponent<skylorn::IconPulse>()->enabled());
    // Switching the pulse off leaves the light at whatever size it had, so the menu has to set its
    // resting size as well.
    EXPECT_EQ(nav->m_Icons[0]->transform().localScale(), sky::Vec3(0.1f));
    EXPECT_EQ(text(25), string(MainMenu_Text::kSignIn + 1));
    const sky::Color card =
        nav->m_Menus[Nav::kScoresPanel]->child("card").component<sky::SpriteRenderer>().colour;
    for (int row : {0, 1, 3}) {
        const sky::Color ink = nav->m_Stats[std::size_t(row)]->colour;
        EXPECT_TRUE(SameColour(ink, nav->m_Stats[2]->colour))
            << "row " << row << " reads as the statistics row, which is always there";
        // 4.5 is the least contrast that WCAG level AA asks of normal text.
        EXPECT_GE(Contrast(ink, card), 4.5) << "row " << row << " on the scores card";
    }
    EXPECT_TRUE(shown(Nav::kPlayMode));
    EXPECT_FALSE(barShown(2));
    EXPECT_TRUE(barShown(7));

    // Signing out needs no answer, and the same row does it because its meaning follows the
    // account's state.
    choose(2);
    EXPECT_FALSE(DataHolder::conectedGPG);
    EXPECT_EQ(text(25), string(MainMenu_Text::kSignIn));
    EXPECT_TRUE(SameColour(nav->m_Icons[0]->colour, (sky::Color{1.0f, 0.0f, 0.0f, 1.0f})));
    EXPECT_TRUE(nav->m_Icons[0]->getComponent<skylorn::IconPulse>()->enabled());
}

TEST_F(MainMenuTest, TheScoresRowsNeedASignedInPlayer) {
    open();
    go(Nav::kScoresPanel);
    // The log holds the set-up and nothing more, so the three rows were refused before they
    // reached the service.
    choose(0);
    choose(1);
    choose(3);
    EXPECT_EQ(services().requests.size(), 1u) << "only the set-up";
    services().signedIn = true;
    // The account is changed behind the menu's back, and GPG_Check makes the menu take notice. The
    // leaderboard screen is then closed by hand, because the menu takes no input while one is
    // open.
    nav->GPG_Check();
    choose(0);
    EXPECT_EQ(services().requests.back(), "showLeaderboards");
    services().answerScreen(false);
    step(2);
    choose(1);
    EXPECT_EQ(services().requests.back(), "showAchievements");
    choose(2);
    EXPECT_EQ(nav->menuID, Nav::kStatisticsPanel);
}

// The same keys serve the menu and the service's screen. While the list is up Down must not move
// the row behind it, and the Escape that closes the list must not also leave the panel; a second
// Escape does that.
TEST_F(MainMenuTest, TheKeysThatCloseAServicesScreenStayWithIt) {
    services().signedIn = true;
    open();
    go(Nav::kScoresPanel);
    choose(0);
    ASSERT_EQ(services().screen().kind, sky::ServiceScreen::Kind::Leaderboards);
    press(Key::Down);
    EXPECT_EQ(nav->menuPos, 0) << "the menu waits while the list is up";
    press(Key::Escape);
    world.advance(1.5f);
    EXPECT_EQ(services().screen().kind, sky::ServiceScreen::Kind::None);
    EXPECT_EQ(nav->menuID, Nav::kScoresPanel);
    press(Key::Escape);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kTitle);
}

TEST_F(MainMenuTest, ThePrivacyPageOpensByClickAndByKey) {
    open();
    press(Key::Escape);
    world.advance(1.5f);
    ASSERT_EQ(nav->menuID, Nav::kInformation);
    // The first row of the page and the click on the link have to open the same address, so the
    // list of opened pages has two equal entries. A click beside them on the information mark
    // leads back to the title.
    press(Key::Return);
    click(*nav->btn_PrivatePolicy);
    const auto& opened = display().openedUrls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], nav->PrivacyPolicyAddress(DataHolder::op_Settings[1]));
    EXPECT_EQ(opened[1], opened[0]);
    EXPECT_TRUE(sky::isLocalPage(opened[0])) << opened[0];
    click(*nav->m_Menus[Nav::kInfoTap]);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kTitle);
}

TEST_F(MainMenuTest, HowToPlayOpensFromTheInformationPageInItsPlace) {
    open();
    press(Key::Escape);
    world.advance(1.5f);
    ASSERT_EQ(nav->menuID, Nav::kInformation);
    const sky::SceneObject& camera = *world.findWithTag("MainCamera");
    const sky::Vec3 atInformation = camera.transform().position();
    press(Key::Down);
    EXPECT_EQ(nav->menuPos, Nav::kHowToPlayRow);
    press(Key::Return);
    // A tenth of a second is enough because the page takes the other's place without a flight; the
    // camera's position is compared exactly to prove it.
    world.advance(0.1f);
    ASSERT_EQ(nav->menuID, Nav::kHowToPlay);
    EXPECT_TRUE(shown(Nav::kHowToPlay));
    EXPECT_FALSE(shown(Nav::kInformation));
    EXPECT_EQ(camera.transform().position(), atInformation) << "no flight";
    const sky::SceneObject& page = *nav->m_Menus[Nav::kHowToPlay];
    EXPECT_EQ(page.child("txt_title").component<sky::TextLabel>().text(), "How to play");
    EXPECT_EQ(page.child("txt_hint0").component<sky::TextLabel>().text(),
              "Run! Lead the robots into each other's fire.");

    // Back leads one level up, to the information page, while the information mark goes straight
    // to the title and therefore gets the longer wait for a flight.
    press(Key::Escape);
    world.advance(0.1f);
    EXPECT_EQ(nav->menuID, Nav::kInformation);
    click(nav->btn_HowToPlay->sceneObject());
    world.advance(0.1f);
    EXPECT_EQ(nav->menuID, Nav::kHowToPlay);
    click(*nav->m_Menus[Nav::kInfoTap]);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kTitle);
    EXPECT_TRUE(display().openedUrls().empty()) << "no privacy page on the way";
}

TEST_F(MainMenuTest, TheQuitQuestionIsLeftByBackOrTheInformationMark) {
    enum class Way { Escape, GamepadBack, InfoMark };
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"Escape", Way::Escape},
                {"the gamepad's back", Way::GamepadBack},
                {"the i in the corner", Way::InfoMark}};
    open();
    // Connected once for the whole loop and given a step, so that the menu knows the pad before
    // its button is used.
    const int pad = input.connectGamepad();
    step();
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        // There is no waiting after the row is confirmed or the question is left: both happen in
        // place, within the frames of the press. The highlight returns to the quit row, and the
        // title takes input again at once.
        nudge(4, Key::Return);
        ASSERT_EQ(nav->menuID, Nav::kQuitPanel);
        switch (w.way) {
        case Way::Escape:
            press(Key::Escape);
            break;
        case Way::GamepadBack:
            input.pressGamepadButton(pad, sky::gamepad::kEast);
            step();
            input.releaseGamepadButton(pad, sky::gamepad::kEast);
            step();
            break;
        case Way::InfoMark:
            click(*nav->m_Menus[Nav::kInfoTap]);
            break;
        }
        EXPECT_EQ(nav->menuID, Nav::kTitle);
        EXPECT_EQ(nav->menuPos, 4);
        EXPECT_TRUE(shown(Nav::kTitle));
        EXPECT_FALSE(shown(Nav::kQuitPanel));
        EXPECT_FALSE(nav->changingMenu) << "the title takes input at once";
        EXPECT_FALSE(world.quitRequested());
    }
    // The Escape that closes the question must not run on into opening the information page, so
    // that key is tried again here on its own.
    press(Key::Escape);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kInformation) << "Escape on the title still opens the page";
}

TEST_F(MainMenuTest, QuittingKeepsWhatChangedInTheMenu) {
    DataHolder::FirstPlay(false);
    DataHolder::op_Settings = {0, 0, 10, 10, 5, 0, 2};
    open();
    go(Nav::kSettingsPanel);
    // The effects volume goes from 10 to 9. The value has to survive going back, asking and
    // confirming, with no stage start that would store it.
    nudge(2, Key::Left);
    choose(9); // back
    ASSERT_EQ(nav->menuID, Nav::kTitle);
    nudge(4, Key::Return);
    nudge(0, Key::Return);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(store().getInt("opSettings2"), 9);
}

TEST_F(MainMenuTest, ASystemThatQuitsAppsItselfGetsNoQuitRow) {
    // Set before the menu is loaded, since the row is left out when the scene is built. With four
    // rows, Down from 3 wraps to 0, and row 3 still has to open the scores: the others keep their
    // numbers.
    display().setOffersQuit(false);
    open();
    EXPECT_EQ(nav->btn_Quit, nullptr);
    ASSERT_EQ(nav->PanelButtons(Nav::kTitle).size(), 4u);
    nav->menuPos = 3;
    press(Key::Down);
    EXPECT_EQ(nav->menuPos, 0) << "down from scores wraps to play";
    nudge(3, Key::Return);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kScoresPanel);
}

enum class QuitWay { Keys, Gamepad, Mouse };

// Runs the quit dialogue once per input device. Tests speak of rows, and confirmRow turns them
// into that device's own presses or clicks.
class MainMenuQuit : public MainMenuTest, public testing::WithParamInterface<QuitWay> {
protected:
    // Walks the highlight to `row` of the current panel and confirms it the chosen way.
    void confirmRow(int row) {
        switch (GetParam()) {
        case QuitWay::Keys:
            // Going down alone reaches a row above the highlight as well, because the highlight
            // wraps from the last row to the first. The loop ends only if `row` exists on the
            // current panel.
            while (nav->menuPos != row) {
                press(Key::Down);
            }
            press(Key::Return);
            break;
        case QuitWay::Gamepad:
            while (nav->menuPos != row) {
                padPress(sky::gamepad::kDpadDown);
            }
            padPress(sky::gamepad::kSouth);
            break;
        case QuitWay::Mouse:
            // The mouse needs no walk; it clicks the label that the menu itself lists as the row's
            // button.
            click(nav->PanelButtons(nav->menuID)[std::size_t(row)]->sceneObject());
            break;
        }
    }
    void padPress(int button) {
        input.pressGamepadButton(m_pad, button);
        step();
        input.releaseGamepadButton(m_pad, button);
        step();
    }
    void openWithPad() {
        open();
        // The pad is connected whichever device is tested, so keys and mouse are also tried with a
        // pad present.
        m_pad = input.connectGamepad();
        step();
    }

private:
    int m_pad = 0;
};

INSTANTIATE_TEST_SUITE_P(EveryDevice, MainMenuQuit,
                         testing::Values(QuitWay::Keys, QuitWay::Gamepad, QuitWay::Mouse));

// The question is asked on the title itself: the camera stays where it is.
TEST_P(MainMenuQuit, TheTitlesLastRowAsksAndOnlyYesEndsTheGame) {
    openWithPad();
    ASSERT_NE(nav->btn_Quit, nullptr);
    EXPECT_EQ(nav->btn_Quit->text(), string(MainMenu_Text::kQuit));
    // The question is answered twice in the same run: first with no, which has to restore the
    // title and its highlighted row, then with yes. The quit request is checked at each stage, so
    // only the last answer may raise it.
    confirmRow(4);
    ASSERT_EQ(nav->menuID, Nav::kQuitPanel);
    EXPECT_TRUE(shown(Nav::kQuitPanel));
    EXPECT_FALSE(shown(Nav::kTitle));
    EXPECT_EQ(text(27), string(MainMenu_Text::kQuitQuestion));
    EXPECT_EQ(nav->m_Ask[0]->text(), string(MainMenu_Text::kYes));
    EXPECT_EQ(nav->m_Ask[1]->text(), string(MainMenu_Text::kYes + 1));
    EXPECT_FALSE(world.quitRequested()) << "asking is not quitting";

    confirmRow(1);
    EXPECT_EQ(nav->menuID, Nav::kTitle) << "no";
    EXPECT_EQ(nav->menuPos, 4) << "back on the quit row";
    EXPECT_TRUE(shown(Nav::kTitle));
    EXPECT_FALSE(shown(Nav::kQuitPanel));
    EXPECT_FALSE(world.quitRequested());

    confirmRow(4);
    ASSERT_EQ(nav->menuID, Nav::kQuitPanel);
    confirmRow(0);
    EXPECT_TRUE(world.quitRequested()) << "yes";
}

// The statement ships with the content, one page per language, and opens from the disk.
TEST_F(MainMenuTest, ThePrivacyStatementIsALocalPageInThePlayersLanguage) {
    constexpr const char* kHtmlLanguages[] = {"en", "pt-BR", "es", "fr", "it"};
    open();
    press(Key::Escape);
    world.advance(1.5f);
    ASSERT_EQ(nav->menuID, Nav::kInformation);
    // A reference to the display's own list, so it grows with each press. Its length is checked
    // per language, which shows that exactly one page was opened each time.
    const auto& opened = display().openedUrls();
    for (int language = 0; language < 5; ++language) {
        SCOPED_TRACE(kHtmlLanguages[language]);
        // The language is set without the settings panel, so the address has to be chosen when the
        // key is pressed and not when the menu is loaded.
        DataHolder::op_Settings[1] = language;
        press(Key::Return);
        ASSERT_EQ(opened.size(), std::size_t(language + 1));
        const std::string& url = opened.back();
        ASSERT_TRUE(sky::isLocalPage(url)) << url;
        const std::filesystem::path file = FileOf(url);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        std::ifstream page(file);
        const std::string text{std::istreambuf_iterator<char>(page), {}};
        // The file's own lang attribute is looked up, so a page that exists but is written for
        // another language is caught as well.
        EXPECT_NE(text.find(std::string("<html lang=\"") + kHtmlLanguages[language] + "\">"),
                  std::string::npos)
            << file;
    }
}

TEST_F(MainMenuTest, TheMouseAloneReachesTheStageStart) {
    open();
    click(nav->m_Main[0]->sceneObject());
    world.advance(1.5f);
    click(nav->m_PlayMode[0]->sceneObject());
    world.advance(1.5f);
    ASSERT_EQ(nav->menuID, Nav::kStage);
    click(nav->m_Arrows[3]->sceneObject()); // the stage's right arrow
    EXPECT_EQ(DataHolder::GameStage(), 1);
    // Stage 1 is locked without cores, so the left arrow goes back to stage 0 before the start is
    // clicked.
    click(nav->m_Arrows[2]->sceneObject());
    click(nav->m_StageSelect[0]->sceneObject());
    step();
    EXPECT_EQ(world.sceneName(), "scene_stageBase");
}

TEST_F(MainMenuTest, TheGamepadAloneReachesTheStageStart) {
    open();
    const int pad = input.connectGamepad();
    step();
    const auto tap = [&](int button) {
        input.pressGamepadButton(pad, button);
        step();
        input.releaseGamepadButton(pad, button);
        world.advance(1.5f);
    };
    // The same button goes from the title to the play modes and from there to the stages, as the
    // first row is highlighted on both.
    tap(sky::gamepad::kSouth);
    tap(sky::gamepad::kSouth);
    ASSERT_EQ(nav->menuID, Nav::kStage);
    const int second = input.connectGamepad();
    step();
    // The back button of the second pad is pressed first and must do nothing; the same button on
    // the first pad then goes back, which shows that the panel could be left.
    input.pressGamepadButton(second, sky::gamepad::kEast);
    step();
    input.releaseGamepadButton(second, sky::gamepad::kEast);
    world.advance(1.5f);
    EXPECT_EQ(nav->menuID, Nav::kStage) << "back listens to the first gamepad only";
    tap(sky::gamepad::kEast);
    EXPECT_EQ(nav->menuID, Nav::kPlayMode);
    tap(sky::gamepad::kSouth);
    tap(sky::gamepad::kSouth);
    step();
    EXPECT_EQ(world.sceneName(), "scene_stageBase");
}

TEST_F(MainMenuTest, AStageFromTheMenuPlaysInTheArenaAndItsQuitComesBackToTheMenu) {
    // A second world with the game's real scenes, arena included; the fixture's own world stays
    // unused. DataHolder is shared by both, and the fixture's resets cover it.
    sky::World game;
    skylorn::AddGameScenes(game);
    game.render().setViewportSize(1280, 720);
    game.loadSceneNow(skylorn::OpeningScene({}));
    ASSERT_EQ(game.sceneName(), skylorn::kMainMenuScene);
    auto* menu = &game.object("Menu_Manager").component<Nav>();
    game.advance(kOpening);
    DataHolder::op_Options[1] = 1;
    menu->NextMenu(Nav::kStage, true);
    game.advance(1.5f);
    sky::ScriptedInputSource& keys = sky::scriptedInput(game.platform());
    keys.pressKey(Key::Return);
    game.step(kFrame);
    keys.releaseKey(Key::Return);
    game.step(kFrame);
    ASSERT_EQ(game.sceneName(), "scene_stageBase");
    // Long enough for the round to be running with its player in place. The character chosen in
    // the menu must still be the same afterwards.
    game.advance(12.0f);
    EXPECT_NE(game.find("player01"), nullptr);
    EXPECT_EQ(DataHolder::op_Options[1], 1);
    // This load waits for the next step, unlike loadSceneNow above. The old menu went with its
    // scene, so `menu` is fetched again before it is used.
    game.loadScene(skylorn::kMainMenuScene); // as the arena's quit does
    game.step(kFrame);
    ASSERT_EQ(game.sceneName(), skylorn::kMainMenuScene);
    menu = &game.object("Menu_Manager").component<Nav>();
    game.advance(kOpening);
    EXPECT_EQ(menu->menuID, Nav::kTitle);
    EXPECT_FALSE(menu->changingMenu);
}

// Cloud sync from the scores panel.
class CloudSyncTest : public MainMenuTest {
protected:
    void signedInOnScores() {
        // A load that counts as a return keeps the scores and statistics that the test has put in
        // memory. The account is signed in before the load, so the menu finds it so from the
        // beginning.
        DataHolder::FirstPlay(false);
        services().signedIn = true;
        open();
        go(Nav::kScoresPanel);
    }
    void sync() {
        choose(3);
        world.advance(1.5f); // the second's wait and the requests
    }
    // Turns the text of a record into the bytes the cloud holds; an empty text gives an empty
    // copy, as before the first sync.
    static std::vector<std::uint8_t> bytes(const std::string& text) {
        return {text.begin(), text.end()};
    }
};

TEST_F(CloudSyncTest, MergesWithTheCloudCopyPositionByPosition) {
    // A record is 17 numbers, each with a dash in front: the first is the best score of stage 0,
    // the seventh the cores. Each position keeps the higher value, so in the mixed case cloud
    // cores of 10 beat 4 and the local best of 7 beats 0. If the cloud already holds the maximum
    // everywhere, nothing is written and a different status text appears.
    const struct {
        const char* name;
        const char* cloud;
        int localCores;
        int localBest;
        const char* cloudAfter; // null: nothing written
        int coresAfter;
        int bestAfter;
        std::size_t status;
    } cases[] = {
        {"cloud ahead: adopted, nothing written", "-5-0-0-0-0-0-200-0-0-0-0-0-0-0-0-0-0", 0, 0,
         nullptr, 200, 5, 60},
        {"device ahead: written", "-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0", 3, 0,
         "-0-0-0-0-0-0-3-0-0-0-0-0-0-0-0-0-0", 3, 0, 59},
        {"mixed: the higher of each written and kept", "-0-0-0-0-0-0-10-0-0-0-0-0-0-0-0-0-0", 4, 7,
         "-7-0-0-0-0-0-10-0-0-0-0-0-0-0-0-0-0", 10, 7, 59},
        {"first sync fills an empty copy", "", 4, 7, "-7-0-0-0-0-0-4-0-0-0-0-0-0-0-0-0-0", 4, 7,
         59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataHolder::FirstPlay(false);
        DataHolder::op_Statistics = {};
        DataHolder::op_Statistics[0] = c.localCores;
        SetBest(0, c.localBest, 0);
        // A fresh service per case, so its log and its cloud copy start clean. It has to be in
        // place before the menu is loaded.
        world.platform().services = std::make_unique<TestServices>();
        services().cloud = bytes(c.cloud);
        signedInOnScores();
        sync();
        EXPECT_EQ(barText(5), string(c.status));
        EXPECT_EQ(services().cloudText(), c.cloudAfter ? c.cloudAfter : c.cloud);
        EXPECT_EQ(DataHolder::op_Statistics[0], c.coresAfter);
        EXPECT_EQ(DataHolder::NormalScore1(), c.bestAfter);
        // What was adopted from the cloud goes to the store as well as to memory, so it is still
        // there at the next launch.
        EXPECT_EQ(store().getInt("opStatistics0"), c.coresAfter);
        EXPECT_EQ(store().getInt("NS1"), c.bestAfter);
        EXPECT_TRUE(nav->savedGameSuccess);
        EXPECT_TRUE(nav->connectingGPG) << "the result shows for 3 s";
        world.advance(3.0f);
        EXPECT_FALSE(nav->connectingGPG);
        EXPECT_TRUE(shown(Nav::kScoresPanel));
        // A finished sync is not offered again, so its row turns grey although the player is still
        // signed in.
        EXPECT_TRUE(SameColour(nav->m_Stats[3]->colour, (sky::Color{0.5f, 0.5f, 0.5f, 1.0f})));
    }
}

TEST_F(CloudSyncTest, TheSyncShowsItsStepsAndIsRefusedAgainAfterASuccess) {
    services().cloud = bytes("-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0");
    // One core against none in the cloud, so the sync has something to write and ends with a
    // commit.
    DataHolder::op_Statistics[0] = 1;
    signedInOnScores();
    choose(3);
    EXPECT_TRUE(nav->connectingGPG);
    EXPECT_EQ(barText(2), string(MainMenu_Text::kCloudSync));
    EXPECT_FALSE(shown(Nav::kScoresPanel));
    EXPECT_TRUE(barShown(4));
    EXPECT_TRUE(barShown(5));
    EXPECT_FALSE(barShown(6));
    world.advance(5.0f);
    EXPECT_TRUE(barShown(6));
    // The second attempt comes after a success and must not reach the service: the log keeps its
    // length, and its last entry is still the commit of the first sync.
    const std::size_t requests = services().requests.size();
    sync();
    EXPECT_EQ(services().requests.size(), requests);
    EXPECT_EQ(services().requests[requests - 1].rfind("commit Saved game at", 0), 0u);
}

TEST_F(CloudSyncTest, AFailedStepChangesNothingAndMayBeRetried) {
    // Each of the three requests fails in turn. The commit is the telling one: by then the cloud's
    // best of 9 has been read, but memory still has 0, so the merged values are adopted only after
    // they have been written.
    for (const char* failing : {"open", "read", "commit"}) {
        SCOPED_TRACE(failing);
        DataHolder::FirstPlay(false);
        DataHolder::op_Statistics = {};
        DataHolder::op_Statistics[0] = 2;
        SetBest(0, 0, 0);
        world.platform().services = std::make_unique<TestServices>();
        services().cloud = bytes("-9-0-0-0-0-0-1-0-0-0-0-0-0-0-0-0-0");
        services().failing = failing;
        signedInOnScores();
        sync();
        EXPECT_EQ(barText(5), string(MainMenu_Text::kCloudSync + 5));
        EXPECT_EQ(DataHolder::op_Statistics[0], 2);
        EXPECT_EQ(DataHolder::NormalScore1(), 0);
        EXPECT_EQ(services().cloudText(), "-9-0-0-0-0-0-1-0-0-0-0-0-0-0-0-0-0");
        EXPECT_FALSE(nav->savedGameSuccess);
        // The failure text has to run out first, because the menu is busy until then and would not
        // take the row again.
        world.advance(3.5f);
        EXPECT_FALSE(nav->connectingGPG);
        services().failing.clear();
        sync();
        EXPECT_TRUE(nav->savedGameSuccess) << "a retry after a failure runs";
    }
}

TEST_F(CloudSyncTest, ACopyThatIsNotARecordIsLeftAlone) {
    // Too short and not all numbers. Such a copy ends the sync as a failure and is neither merged
    // nor overwritten, so data of an unknown kind is not lost.
    services().cloud = bytes("-1-2-x");
    DataHolder::op_Statistics[0] = 3;
    signedInOnScores();
    sync();
    EXPECT_EQ(barText(5), string(MainMenu_Text::kCloudSync + 5));
    EXPECT_EQ(services().cloudText(), "-1-2-x");
    EXPECT_EQ(DataHolder::op_Statistics[0], 3);
}

TEST_F(CloudSyncTest, ASyncWithoutAnAnswerEndsAfterFifteenSeconds) {
    services().silent = true;
    signedInOnScores();
    sync();
    // choose and sync have used about 3 s since the row was confirmed, so this makes about 14 s
    // and the menu still waits. Two more make 16, past the limit of 15, and the failure text is
    // up. The last 3.5 s outlast the time that the result is shown.
    world.advance(11.0f);
    EXPECT_TRUE(nav->connectingGPG);
    world.advance(2.0f);
    EXPECT_EQ(barText(5), string(MainMenu_Text::kCloudSync + 5));
    world.advance(3.5f);
    EXPECT_FALSE(nav->connectingGPG);
    EXPECT_TRUE(shown(Nav::kScoresPanel));
}

TEST_F(CloudSyncTest, AdoptedRobotKillsUnlockTheirCharactersAndSkins) {
    // The ninth number is op_Statistics[2], since the statistics begin at the seventh. The
    // character's material is read before and after, which shows that the sync itself refreshes
    // the locks and the total of 300 without a new load. One skin icon loses its lock and a later
    // one keeps it.
    std::string cloud = "-0-0-0-0-0-0-0-0-300-0-0-0-0-0-0-0-0";
    services().cloud = bytes(cloud);
    signedInOnScores();
    EXPECT_EQ(nav->chars[3]->getComponentInChildren<sky::MeshRenderer>(true)->sharedMaterial(),
              nav->materials[0]);
    sync();
    EXPECT_EQ(DataHolder::op_Statistics[2], 300);
    EXPECT_EQ(nav->botElimSum, 300);
    EXPECT_NE(nav->chars[3]->getComponentInChildren<sky::MeshRenderer>(true)->sharedMaterial(),
              nav->materials[0]);
    EXPECT_NE(nav->m_Icons[12]->texture, nav->lockPicture);
    EXPECT_EQ(nav->m_Icons[15]->texture, nav->lockPicture);
}

TEST(MainMenuDescription, NamesTheLocalDateAndTime) {
    // tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026. Day, hour and
    // minute have one digit here, which shows that each is padded to two.
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    EXPECT_EQ(Nav::SavedGameDescription(when), "Saved game at 2026-03-05 09:07");
}

} // namespace
