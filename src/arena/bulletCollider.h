#pragma once

#include "engine/scene/component.h"

namespace skylorn {

class ObjPool;

// Lets a stage object absorb the shots that fly into its trigger volume; first-kind shots
// never expire, so the stage encloses the arena with these.
class bulletCollider : public sky::Component {
public:
    ObjPool* objpoolScript = nullptr;

    // A shot that entered: its impact is left on the floor under it and it goes back to its
    // pool. Anything not tagged "bullet" is ignored.
    void Absorb(sky::SceneObject& entering);

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;
};

} // namespace skylorn
