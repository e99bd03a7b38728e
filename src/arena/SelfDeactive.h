#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace skylorn {

// Returns a pooled effect to its pool a fixed time after each activation. The wait belongs to
// one activation: deactivating the object ends it, so a reused effect always gets its full time.
class SelfDeactive : public sky::Component {
public:
    float timeToDeactive = 3.5f; // seconds, set per effect

    void onEnable() override;

private:
    sky::Routine DeactivateLater();
};

} // namespace skylorn
