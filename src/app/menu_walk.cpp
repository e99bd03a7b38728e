#include "app/menu_walk.h"

#include "arena_control/InGame_Navigation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "menus/MainMenu_Navigation.h"
#include "platform/input_source.h"
#include "state/DataHolder.h"

namespace skylorn {

namespace {

using Nav = InGame_Navigation;
using Main = MainMenu_Navigation;
constexpr auto kMain = MenuWalk::Scene::MainMenu;
constexpr auto kArena = MenuWalk::Scene::Arena;
constexpr sky::Key kConfirm = sky::Key::Return;
constexpr sky::Key kBack = sky::Key::Escape;
constexpr std::size_t kQuitFromGameOver = 15; // where a round that ends before its pause goes

} // namespace

const std::array<MenuWalk::Step, 17> MenuWalk::kLap{{
    {"play", kMain, Main::kTitle, 0, kConfirm},
    {"normal", kMain, Main::kPlayMode, 0, kConfirm},
    {"start", kMain, Main::kStage, 0, kConfirm},
    {"pause", kArena, Nav::kRound, kAnyRow, kBack, Wait::Played},
    {"quit_round", kArena, Nav::kPausePanel, kLastRow, kConfirm},
    {"quit_yes", kArena, Nav::kQuitPanel, 0, kConfirm},
    {"options", kMain, Main::kTitle, 2, kConfirm},
    {"power_ups", kMain, Main::kOptionsPanel, 0, kConfirm},
    {"back_to_options", kMain, Main::kPowerUpsPanel, kAnyRow, kBack},
    {"back_to_title", kMain, Main::kOptionsPanel, kAnyRow, kBack},
    {"play", kMain, Main::kTitle, 0, kConfirm},
    {"normal", kMain, Main::kPlayMode, 0, kConfirm},
    {"start", kMain, Main::kStage, 0, kConfirm},
    {"watch_again", kArena, Nav::kGameOverPanel, 1, kConfirm},
    {"play_again", kArena, Nav::kGameOverPanel, 0, kConfirm},
    {"quit_game_over", kArena, Nav::kGameOverPanel, kLastRow, kConfirm},
    {"quit_yes", kArena, Nav::kQuitPanel, 0, kConfirm},
}};

const std::array<MenuWalk::Step, 4> MenuWalk::kLeave{{
    {"quit_game_over", kArena, Nav::kGameOverPanel, kLastRow, kConfirm},
    {"quit_yes", kArena, Nav::kQuitPanel, 0, kConfirm},
    {"quit_game", kMain, Main::kTitle, kLastRow, kConfirm},
    {"quit_game_yes", kMain, Main::kQuitPanel, 0, kConfirm},
}};

void MenuWalk::next() {
    ++m_stepsDone;
    if (m_leaving) {
        goTo(std::min(m_step + 1, kLeave.size() - 1));
        return;
    }
    m_laps += m_step + 1 == kLap.size() ? 1 : 0;
    goTo((m_step + 1) % kLap.size());
}

void MenuWalk::leave() {
    if (!m_leaving) {
        m_leaving = true;
        goTo(0);
    }
}

Menu_Navigation* MenuWalk::controller(sky::World& world, Scene& scene) const {
    if (sky::SceneObject* manager = world.find("Game_Manager")) {
        scene = kArena;
        return manager->getComponent<InGame_Navigation>();
    }
    if (sky::SceneObject* manager = world.find("Menu_Manager")) {
        scene = kMain;
        return manager->getComponent<MainMenu_Navigation>();
    }
    return nullptr;
}

// The step's panel is up and takes keys.
bool MenuWalk::atStep(const Menu_Navigation& nav, Scene scene) const {
    const Step& step = current();
    if (scene != step.scene || nav.menuID != step.panel) {
        return false;
    }
    // A running round holds the menu latches set; its pause key is read by the pause check.
    if (scene == kArena && step.panel == Nav::kRound) {
        return DataHolder::CanControl() && !DataHolder::GameOver() && !DataHolder::GamePaused();
    }
    return !nav.navigating && !nav.changingMenu && !nav.Flying();
}

void MenuWalk::goTo(std::size_t step) {
    m_step = step;
    m_sent = false;
    m_seen = false;
    m_waited = 0.0;
}

void MenuWalk::press(sky::InputSource& input, sky::Key key) {
    input.sendKey(key, true);

    m_held = key;
    m_holding = true;
}

void MenuWalk::countTime(sky::World& world, Scene scene) {
    const bool playing = scene == kArena && !DataHolder::GameOver() && !DataHolder::GamePaused();
    if (scene != kArena || DataHolder::GameOver()) {
        m_controlSeconds = 0.0f;
    } else if (DataHolder::CanControl()) {
        m_controlSeconds += world.time().deltaTime;
    }
    m_waited = playing ? 0.0 : m_waited + world.time().unscaledDeltaTime;
    m_stuck = m_waited > kStuckAfter;
}

void MenuWalk::steer(sky::World& world, sky::InputSource& input) {
    // Each press is one frame down and one up, so the menu sees one press and its axes rest.
    if (m_holding) {
        input.sendKey(m_held, false);
        m_holding = false;
        return;
    }
    Scene scene = kMain;
    const Menu_Navigation* nav = controller(world, scene);
    if (!nav) {
        return;
    }
    countTime(world, scene);
    const Step& step = current();
    if (!m_leaving && step.wait == Wait::Played && scene == kArena && DataHolder::GameOver()) {
        goTo(kQuitFromGameOver); // the round ended before the pause came
        return;
    }
    // A panel counts as up once it has been seen so for a frame: a controller that has not
    // had its first frame yet still shows its defaults.
    const bool seenBefore = m_seen;
    const bool here = atStep(*nav, scene);
    m_seen = here;
    if (m_sent) {
        if (!here) {
            next(); // the key was taken: the panel is left or busy with it
        } else {
            m_sent = false; // not taken: press again
        }
        return;
    }
    if (!here || !seenBefore ||
        (step.wait == Wait::Played && m_controlSeconds < kPlayBeforePause)) {
        return;
    }
    const int last = int(nav->PanelButtons(nav->menuID).size()) - 1;
    const int row = step.row == kLastRow ? last : step.row;
    if (row != kAnyRow && nav->menuPos != row) {
        press(input, sky::Key::S);
        return;
    }
    press(input, step.key);
    m_sent = true;
}

} // namespace skylorn
