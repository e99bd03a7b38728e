#pragma once

#include "engine/scene/component.h"
#include "round/RobotShadows.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class Light;
class LightProjector;
class Mesh;
class SceneObject;
class ShadowReceiver;
class Transform;
class World;
} // namespace sky

namespace skylorn {

// On "group_shadows": wires the projected-shadow objects of the arena. Every projector
// shines from the stage's main light, the receivers show the shadows on the stage's floor,
// one projector follows the round's character, three the chicks, and the robots borrow the
// first six robot projectors while they are in the arena. A robot projector is free when it
// points at the manager itself or at an object that is not active.
class Shadow_Manager : public sky::Component, public RobotShadows {
public:
    static constexpr std::size_t kLentProjectors = 6;

    std::vector<sky::SceneObject*> charMeshList; // the eight character models' meshes
    sky::LightProjector* char_projectorScript = nullptr;
    std::vector<sky::LightProjector*> bot_projectorScript;
    std::vector<sky::LightProjector*> chick_projectorScript;
    std::vector<sky::ShadowReceiver*> s_shadowReceiver;
    sky::Transform* botToAdd = nullptr;    // set just before BotShadowAdd (LendShadow)
    sky::Transform* botToRemove = nullptr; // set just before BotShadowRemove (ReturnShadow)

    // Scene data names the projectors and receivers by their paths below this object.
    std::string charProjectorPath;
    std::vector<std::string> botProjectorPaths;
    std::vector<std::string> chickProjectorPaths;
    std::vector<std::string> receiverPaths;

    void InsertMeshTree(std::shared_ptr<const sky::Mesh> mt, sky::Transform* t);
    void InsertMainLight(sky::Light* l);
    void CharShadow();
    void BotShadowAdd();
    void BotShadowRemove();
    void LendShadow(sky::Transform* body) override;
    void ReturnShadow(sky::Transform* body) override;

    void awake() override;

private:
    bool Free(const sky::LightProjector& projector) const;
};

// The manager of the active "group_shadows"; none while the simple-graphics setting keeps the
// group switched off, or in a scene without projected shadows.
Shadow_Manager* ShadowManager(const sky::World& world);

} // namespace skylorn
