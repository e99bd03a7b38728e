#pragma once

#include "engine/scene/component.h"

namespace sky {

// Marks an object as a kinematic body: it moves by transform writes only, and its colliders
// and those of its children (down to the next body) report triggers as one body.
class Rigidbody : public Component {
public:
    void engineEnabled() override;
};

} // namespace sky
