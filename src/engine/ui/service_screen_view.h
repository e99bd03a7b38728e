#pragma once

#include "core/types.h"
#include "engine/render/text_label.h"
#include "engine/scene/component.h"
#include "platform/service_screen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sky {

class GameServices;
class SceneObject;

// Draws the screens a game-services client leaves to the game (the sign-in question, the
// leaderboards, the achievements) as panels over the scene, and gives the client the
// player's answer: Return or the green button accepts, Escape or the other button cancels
// or closes. Its object goes under the main camera, which it places itself in front of.
class ServiceScreenView : public Component {
public:
    static constexpr int kSortingOrder = 200; // above the game's own displays

    void start() override;
    void update() override;

    bool showing() const { return m_kind != ServiceScreen::Kind::None; }

private:
    struct Button {
        Vec2 centre; // in the panel's layout units (720 per screen height, y up)
        Vec2 size;
        bool accept;
        SceneObject* ring; // shown while the mouse is on the button
    };

    void rebuild(const ServiceScreen& screen);
    void buildSignIn(const ServiceScreen& screen);
    void buildLeaderboards(const ServiceScreen& screen);
    void buildAchievements(const ServiceScreen& screen);
    void answer(GameServices& services);
    const Button* buttonUnderMouse() const;
    void showHover();

    // Layout helpers, in units of 1/720 of the screen height from its centre.
    SceneObject& rectangle(Vec2 centre, Vec2 size, Color colour, int layer);
    void panel(Vec2 size); // the screen's card, in its rim, at the centre
    // A hanging text's first line starts at `at`; any other is centred on it vertically.
    void text(const std::string& text, Vec2 at, float height, Color colour, TextAlignment alignment,
              int layer, bool hangs = false);
    void button(const std::string& label, Vec2 centre, Vec2 size, bool accept);
    Vec2 screenSize() const; // the whole screen in layout units
    float unit() const;      // one layout unit in camera-space units at the panel's depth

    ServiceScreen::Kind m_kind = ServiceScreen::Kind::None;
    std::uint64_t m_version = 0;
    std::vector<Button> m_buttons;
};

} // namespace sky
