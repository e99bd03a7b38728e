/*
 * Drives the service screen view in a headless world with scripted mouse and keys, and checks both
 * what it draws and what the services record. A test asks the services for a screen, steps the
 * world so that the view picks it up, then sends input and steps again. What is drawn is read from
 * the labels and sprites that are direct children of the view's object. The last test uses
 * services with a fixed, shared leaderboard instead of the local account.
 */
#include "engine/ui/service_screen_view.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/game_services.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/offline_game_services.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "sqlite/local_game_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

constexpr float kStep = 1.0f / 60.0f;

// Opens the leaderboards when Return goes down, as a menu's scores row does.
class LeaderboardsRow : public sky::Component {
public:
    // Calls the services straight from its own update, so the screen opens in the very frame in
    // which Return is still newly down.
    void update() override {
        if (world().input().keyDown(sky::Key::Return)) {
            world().platform().services->showLeaderboards();
        }
    }
};

// A world with a camera, the screens' view under it and a local account that asks before
// signing in.
class ServiceScreenViewTest : public ::testing::Test {
protected:
    // The world takes over the platform made below, so the services are fetched back out of it by
    // a cast to their concrete type. The closing step runs the view once before a test asks for
    // anything.
    ServiceScreenViewTest() : world(platform()) {
        sky::SceneObject& camera = world.createObject("Main Camera");
        camera.setTag("MainCamera");
        camera.addComponent<sky::Camera>();
        view =
            &world.createObject("service_screens", &camera).addComponent<sky::ServiceScreenView>();
        services = dynamic_cast<sky::LocalGameServices*>(world.platform().services.get());
        world.step(kStep);
    }

    // Static because it runs in the constructor's initialiser list, before any member exists. The
    // local services must be in place before the world is built from the platform.
    static sky::Platform platform() {
        sky::Platform made = sky::makeHeadlessPlatform({});
        sky::LocalGameServicesOptions options;
        options.playerName = "ana";
        made.services = std::make_unique<sky::LocalGameServices>(
            std::move(options),
            sky::ServiceCatalog::load(sky::serviceCatalogFile(sky::resolveAssetDir({}))));
        return made;
    }

    // Returns the text of each label not yet destroyed, in child order. Unlike shownSprites() it
    // does not look at the active flag, so a label merely switched off would still be listed.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const sky::SceneObject* child : view->sceneObject().children()) {
            if (const auto* label = child->getComponent<sky::TextLabel>();
                label && !child->destroyed()) {
                out.push_back(label->text());
            }
        }
        return out;
    }

    // Leaves out sprites that are switched off as well as destroyed ones, so the counts of two
    // calls can be compared to see a sprite appear or go.
    std::vector<const sky::SpriteRenderer*> shownSprites() const {
        std::vector<const sky::SpriteRenderer*> out;
        for (const sky::SceneObject* child : view->sceneObject().children()) {
            if (const auto* sprite = child->getComponent<sky::SpriteRenderer>();
                sprite && child->activeSelf() && !child->destroyed()) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    // The colour a label is read against: the topmost sprite under its anchor point.
    std::optional<sky::Color> groundOf(const sky::TextLabel& label) const {
        // Label and sprites share one parent, so their local positions compare directly. A sprite
        // 200 wide centred at x = -130 covers -230 to -30, provided it is neither scaled nor
        // turned.
        const sky::Vec3 at = label.transform().localPosition();
        const sky::SpriteRenderer* top = nullptr;
        for (const sky::SpriteRenderer* sprite : shownSprites()) {
            const sky::Vec3 c = sprite->transform().localPosition();
            const bool under = std::abs(at.x - c.x) <= sprite->size.x / 2.0f &&
                               std::abs(at.y - c.y) <= sprite->size.y / 2.0f &&
                               sprite->sortingOrder < label.sortingOrder;
            // With equal sorting orders the later child wins, hence >= and not >. When no sprite
            // lies under the anchor the result is empty, which the caller has to check.
            if (under && (!top || sprite->sortingOrder >= top->sortingOrder)) {
                top = sprite;
            }
        }
        return top ? std::optional<sky::Color>(top->colour) : std::nullopt;
    }

    // The layout's origin is the middle of the screen, so {0, 200} becomes the pixel (640, 560).
    void hover(sky::Vec2 layout) {
        sky::scriptedInput(world.platform()).setMousePosition(sky::Vec2(640.0f, 360.0f) + layout);
        world.step(kStep);
    }

    // The key is down for one step and up for the next, so a second press of the same key counts
    // as newly down again.
    void press(sky::Key key) {
        sky::scriptedInput(world.platform()).pressKey(key);
        world.step(kStep);
        sky::scriptedInput(world.platform()).releaseKey(key);
        world.step(kStep);
    }

    // A click at a point of the layout, whose units are pixels of the 1280 x 720 headless
    // screen counted from its centre.
    void click(sky::Vec2 layout) {
        sky::ScriptedInputSource& input = sky::scriptedInput(world.platform());
        input.setMousePosition(sky::Vec2(640.0f, 360.0f) + layout);
        // The pointer rests at the point for a frame before the button goes down, so the press
        // does not arrive together with the move.
        world.step(kStep);
        input.pressMouseButton(0);
        world.step(kStep);
        input.releaseMouseButton(0);
        world.step(kStep);
    }

    sky::World world;
    // Both point at things the world owns and are valid only as long as it lives.
    sky::ServiceScreenView* view = nullptr;
    sky::LocalGameServices* services = nullptr;
};

TEST_F(ServiceScreenViewTest, TheSignInQuestionIsDrawnAndItsKeysAnswerIt) {
    struct Case {
        const char* name;
        sky::Key key;
        bool signedIn;
    };
    for (const Case c :
         {Case{"Escape", sky::Key::Escape, false}, Case{"Return", sky::Key::Return, true}}) {
        // Signing out first makes the question come up afresh in each round, as both share one
        // world.
        services->signOut();
        std::optional<bool> done;
        services->signIn([&](bool success) { done = success; });
        world.step(kStep);
        EXPECT_TRUE(view->showing()) << c.name;
        EXPECT_THAT(texts(), Contains("Sign in as ana?")) << c.name;
        EXPECT_THAT(texts(), Contains("Cancel")) << c.name;
        press(c.key);
        // An answer that never came leaves done empty, which equals neither true nor false, so a
        // callback that did not run fails here even for Escape.
        EXPECT_EQ(done, c.signedIn) << c.name;
        EXPECT_FALSE(view->showing()) << c.name;
        world.step(kStep);
        EXPECT_THAT(texts(), IsEmpty()) << c.name;
    }
}

// Whichever of the menu and the view updates first, the Return that opened the list must not
// close it again in the same frame.
TEST_F(ServiceScreenViewTest, TheKeyThatOpensAScreenIsNotItsAnswer) {
    services->signIn(nullptr);
    world.step(kStep);
    // This Return only answers the sign-in question, since the row that opens the leaderboards
    // does not exist yet.
    press(sky::Key::Return);
    world.createObject("scores_row").addComponent<LeaderboardsRow>();
    view->setEnabled(false);
    view->setEnabled(true); // now it updates after the row
    world.step(kStep);
    press(sky::Key::Return);
    EXPECT_EQ(services->screen().kind, sky::ServiceScreen::Kind::Leaderboards);
    EXPECT_TRUE(view->showing());
    press(sky::Key::Escape);
    EXPECT_EQ(services->screen().kind, sky::ServiceScreen::Kind::None) << "a later key answers";
}

TEST_F(ServiceScreenViewTest, TheButtonsAnswerWhereTheyAreDrawn) {
    std::optional<bool> done;
    services->signIn([&](bool success) { done = success; });
    world.step(kStep);
    click({0.0f, 200.0f}); // the panel's heading, no button
    EXPECT_TRUE(view->showing());
    click({-130.0f, -80.0f}); // "Sign in"
    EXPECT_EQ(done, true);

    services->showLeaderboards();
    world.step(kStep);
    EXPECT_THAT(texts(), Contains("Normal play · Stage 1"));
    EXPECT_THAT(texts(), Contains("No scores yet"));
    click({0.0f, -305.0f}); // "Close"
    EXPECT_EQ(services->screen().kind, sky::ServiceScreen::Kind::None);
    EXPECT_FALSE(view->showing());
}

// Undoes the sRGB curve for each channel, then weights them by how bright they look. Channels run
// from 0 to 1, giving 0 for black and 1 for white.
double RelativeLuminance(sky::Color c) {
    const auto linear = [](float v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(sky::Color a, sky::Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(ServiceScreenViewTest, EveryTextReadsOnWhatItIsDrawnOn) {
    services->signIn(nullptr);
    world.step(kStep);
    // A failed ASSERT inside the lambda returns from the lambda alone, so the remaining screens
    // are still checked.
    const auto check = [&](const char* screen) {
        std::size_t labels = 0;
        for (const sky::SceneObject* child : view->sceneObject().children()) {
            const auto* label = child->getComponent<sky::TextLabel>();
            if (!label || child->destroyed() || label->text().empty()) {
                continue;
            }
            ++labels;
            const std::optional<sky::Color> ground = groundOf(*label);
            ASSERT_TRUE(ground) << screen << ": \"" << label->text() << "\" stands on nothing";
            EXPECT_GE(Contrast(label->colour, *ground), 4.5)
                << screen << ": \"" << label->text() << "\"";
        }
        // Without this a screen that drew no labels would pass, as the loop would have nothing to
        // test.
        EXPECT_GT(labels, 2u) << screen;
    };
    check("sign-in");
    press(sky::Key::Return);
    services->showLeaderboards();
    world.step(kStep);
    check("leaderboards");
    // Closes the leaderboards before the next screen is asked for.
    press(sky::Key::Escape);
    services->showAchievements();
    world.step(kStep);
    check("achievements");
}

TEST_F(ServiceScreenViewTest, TheButtonUnderTheMouseIsRingedAndNoOther) {
    services->signIn(nullptr);
    world.step(kStep);
    hover({0.0f, 200.0f}); // the heading
    // Counted with the mouse on no button, so it is the number of sprites without a ring.
    const std::size_t resting = shownSprites().size();
    const struct {
        const char* name;
        sky::Vec2 at;
        float side; // of the screen's centre the ring stands on
    } cases[] = {{"Sign in", {-130.0f, -80.0f}, -1.0f}, {"Cancel", {130.0f, -80.0f}, 1.0f}};
    for (const auto& c : cases) {
        const std::vector<const sky::SpriteRenderer*> before = shownSprites();
        hover(c.at);
        const std::vector<const sky::SpriteRenderer*> now = shownSprites();
        ASSERT_EQ(now.size(), resting + 1) << c.name;
        // The new sprite is the one whose pointer was not in the earlier list. Multiplying by side
        // lets one test serve both halves: a ring at x = -130 gives 130 for "Sign in", while one
        // around the wrong button gives a negative number.
        EXPECT_GT(std::count_if(now.begin(), now.end(),
                                [&](const sky::SpriteRenderer* s) {
                                    return std::find(before.begin(), before.end(), s) ==
                                               before.end() &&
                                           s->transform().localPosition().x * c.side > 0.0f;
                                }),
                  0)
            << c.name << " is ringed";
        hover({0.0f, 200.0f});
        EXPECT_EQ(shownSprites().size(), resting) << c.name << ": the ring goes with the mouse";
    }
}

TEST_F(ServiceScreenViewTest, TheAchievementsAreListedWithTheirState) {
    services->signIn(nullptr);
    world.step(kStep); // a screen takes its answers from the frame after it shows
    press(sky::Key::Return);
    // Set before the screen is asked for, so its heading, names and states are expected in
    // Spanish.
    services->setLanguage("ESP");
    services->showAchievements();
    world.step(kStep);
    EXPECT_THAT(texts(), Contains("Logros"));
    EXPECT_THAT(texts(), Contains("Volveré"));
    EXPECT_THAT(texts(), Contains("Bloqueado"));
    press(sky::Key::Escape);
    EXPECT_FALSE(view->showing());
}

// A client whose screen is a board many players share, as an online account's is.
class SharedBoardServices : public sky::OfflineGameServices {
public:
    SharedBoardServices() {
        m_shown.kind = sky::ServiceScreen::Kind::Leaderboards;
        m_shown.version = 1;
        m_shown.playerName = "ana";
        m_shown.labels = {"Leaderboards", "", "", "Close", "Best", "Today", "No scores yet"};
        sky::ServiceScreen::Board board;
        board.title = "Normal play · Stage 1";
        // These scores carry names and no dates, while the second board's carries a date and no
        // name, so each board has one column with nothing in it.
        board.top = {{90, "", "bea"}, {40, "", "ana"}};
        m_shown.boards.push_back(board);
        // The first board was copied into the list, so the same variable can be refilled for the
        // second.
        board.title = "Stage of one's own";
        board.top = {{12, "2027-01-03", ""}};
        m_shown.boards.push_back(board);
    }
    // Hands out the same screen on each call, so it stays open whatever the view is told.
    const sky::ServiceScreen& screen() const override { return m_shown; }

private:
    sky::ServiceScreen m_shown;
};

TEST(ServiceScreenViewSharedBoard, ASharedBoardNamesWhoseEachScoreIs) {
    sky::Platform platform = sky::makeHeadlessPlatform({});
    platform.services = std::make_unique<SharedBoardServices>();
    sky::World world(std::move(platform));
    sky::SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<sky::Camera>();
    auto& view =
        world.createObject("service_screens", &camera).addComponent<sky::ServiceScreenView>();
    world.step(kStep);
    std::vector<std::string> shown;
    for (const sky::SceneObject* child : view.sceneObject().children()) {
        if (const auto* label = child->getComponent<sky::TextLabel>()) {
            shown.push_back(label->text());
        }
    }
    // A column is one label with its rows joined by line breaks, so the scores 90 and 40 read as a
    // single text.
    EXPECT_THAT(shown, Contains("90\n40"));
    EXPECT_THAT(shown, Contains("bea\nana"));
    EXPECT_THAT(shown, Contains("2027-01-03")) << "one's own board keeps its dates";
    // An empty column would show as "" on the board with one row and as a lone line break on the
    // board with two, so both forms are ruled out.
    EXPECT_THAT(shown, ::testing::Not(Contains(""))) << "no column of no names";
    EXPECT_THAT(shown, ::testing::Not(Contains("\n"))) << "nor of no dates";
}

} // namespace
