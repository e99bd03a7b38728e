#pragma once

#include "engine/scene/component.h"

namespace sky {
class TextLabel;
}

namespace skylorn {

// Shows which release this is: "v " and the app's version.
class AppVersion : public sky::Component {
public:
    sky::TextLabel* versionText = nullptr;

    void start() override;
};

} // namespace skylorn
