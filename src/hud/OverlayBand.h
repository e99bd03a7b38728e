#pragma once

#include "engine/scene/component.h"

namespace skylorn {

// Lifts the drawing order of everything blended under its object into a band of its own, so
// a panel and what it holds draw over the whole world's blended things (spawn rings, shots'
// glows, the shield) whatever orders those use; the orders inside the panel keep their
// differences.
class OverlayBand : public sky::Component {
public:
    int sortingOrderBase = 50; // added to every order below; above the world's and the HUD's

    void awake() override;
};

} // namespace skylorn
