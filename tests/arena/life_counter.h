#pragma once

#include "engine/scene/component.h"

namespace skytest {

// Counts the lives of a pooled object, so a test can tell a reused object from a new one.
class LifeCounter : public sky::Component {
public:
    int enables = 0;
    int disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

} // namespace skytest
