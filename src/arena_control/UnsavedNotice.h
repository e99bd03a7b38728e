#pragma once

#include "engine/scene/component.h"

#include <string>
#include <string_view>

namespace sky {
class TextLabel;
}

namespace skylorn {

// Starts the line at the foot of the view when the store cannot keep this run's progress.
inline constexpr std::string_view kUnsavedNotice = "Progress will not be saved";

// Tells across the foot of the view, whatever the camera does, why the store cannot keep
// this run's progress: from the start when it could not open its file, and while a file
// that stopped taking writes holds them back. It sits on the main camera and shows its own
// child "txt_unsaved" only then.
class UnsavedNotice : public sky::Component {
public:
    void awake() override;
    void update() override;

private:
    void show(std::string_view reason);

    sky::TextLabel* m_label = nullptr;
    std::string m_reason; // as shown
};

} // namespace skylorn
