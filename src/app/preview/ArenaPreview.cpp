/*
 * Builds the normal arena and adds the looks asked for on top of it. A round look becomes a
 * component that waits for play and then acts on the character through DataHolder's shared state,
 * while a services screen is opened during the build itself.
 */
#include "app/preview/ArenaPreview.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "platform/game_services.h"
#include "player/Character_Life.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

namespace skylorn {

namespace {

constexpr float kLookAfter = 1.0f; // seconds of play before the look is shown

class RoundPreview : public sky::Component {
public:
    explicit RoundPreview(RoundLook look) : m_look(look) {}

    void update() override {
        // Only the start waits for control. Once m_played is above zero the clock runs on without
        // it, as it must after the catch below takes control away.
        if (!DataHolder::CanControl() && m_played == 0.0f) {
            return;
        }
        m_played += time().deltaTime;
        if (m_played < kLookAfter) {
            return;
        }
        Character_Life& life = DataHolder::player01->component<Character_Life>();
        if (m_look == RoundLook::Blink) {
            // Set again every frame, so the blinking outlasts anything that clears the flag.
            life.flashing = true;
        } else if (life.LifePoints() > 0) {
            // Reached only while life points remain, so a character already at zero is not caught
            // again.
            life.LifePoints(Character_Life::kCaught);
            DataHolder::CanControl(false);
        }
    }

private:
    RoundLook m_look;
    float m_played = 0.0f;
};

void OpenServiceScreen(sky::GameServices& services, ServiceScreenLook screen) {
    switch (screen) {
    case ServiceScreenLook::SignIn:
        services.signIn(nullptr);
        break;
    case ServiceScreenLook::Leaderboards:
        services.showLeaderboards();
        break;
    case ServiceScreenLook::Achievements:
        services.showAchievements();
        break;
    }
}

} // namespace

void BuildArenaPreview(sky::World& world, std::optional<RoundLook> look,
                       std::optional<ServiceScreenLook> screen) {
    BuildStageBaseScene(world, ArenaClips(world));
    if (look) {
        world.createObject("round_preview").addComponent<RoundPreview>(*look);
    }
    // A platform may come without services; the screen is then skipped.
    if (sky::GameServices* services = world.platform().services.get(); services && screen) {
        OpenServiceScreen(*services, *screen);
    }
}

} // namespace skylorn
