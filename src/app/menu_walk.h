#pragma once

#include "core/input_types.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace sky {
class InputSource;
class World;
} // namespace sky

namespace skylorn {

class Menu_Navigation;

// Walks the path a player takes through both scenes with the keys a player presses: from
// the title into a round, pause, quit to the main menu, a look at the options, another
// round to its game over, play again, and from the next game over back to the main menu,
// then around again; once told to leave, from the game-over panel to the main menu and out
// through its Quit. The pilot plays the rounds; this only answers the menus. It presses W,
// S, Return and Escape, which the pilot's arrows never touch.
class MenuWalk {
public:
    enum class Scene { MainMenu, Arena };
    enum class Wait { Ready, Played };
    static constexpr int kAnyRow = -1;
    static constexpr int kLastRow = -2;
    static constexpr float kPlayBeforePause = 5.0f; // seconds of control
    static constexpr double kStuckAfter = 90.0;     // real seconds on one step outside play

    struct Step {
        std::string_view name;
        Scene scene;
        int panel;
        int row;
        sky::Key key;
        Wait wait = Wait::Ready;
    };

    // Presses and releases the keys for the frame to come.
    void steer(sky::World& world, sky::InputSource& input);
    // From the next game over on, out of the game instead of another lap.
    void leave();

    int stepsDone() const { return m_stepsDone; }
    int laps() const { return m_laps; }
    // The step that has waited past kStuckAfter, or none.
    const Step* stuck() const { return m_stuck ? &current() : nullptr; }
    const Step& current() const { return m_leaving ? kLeave[m_step] : kLap[m_step]; }

    static const std::array<Step, 17> kLap;
    static const std::array<Step, 4> kLeave;

private:
    Menu_Navigation* controller(sky::World& world, Scene& scene) const;
    bool atStep(const Menu_Navigation& nav, Scene scene) const;
    void goTo(std::size_t step);
    void next();
    void press(sky::InputSource& input, sky::Key key);
    void countTime(sky::World& world, Scene scene);

    std::size_t m_step = 0;
    int m_stepsDone = 0;
    int m_laps = 0;
    bool m_sent = false; // this step's key went out
    bool m_seen = false; // the step's panel was up at the last look
    sky::Key m_held = sky::Key::Return;
    bool m_holding = false;
    float m_controlSeconds = 0.0f; // of this round, while steering is allowed
    double m_waited = 0.0;         // real seconds on this step outside a running round
    bool m_stuck = false;
    bool m_leaving = false;
};

} // namespace skylorn
