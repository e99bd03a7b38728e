#pragma once

#include "engine/scene/component.h"

namespace skylorn {

// One spawn point of the stage; its trigger volume tells whether a robot stands on it.
class SpawnPoint_Point : public sky::Component {
public:
    // One flag, not a count: any robot leaving clears it, even with another still inside.
    bool ocupantes = false;

    void onTriggerEnter(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
};

} // namespace skylorn
