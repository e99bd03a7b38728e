#pragma once

#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace sky {
class TextLabel;
}

namespace skylorn {

// A main-menu panel described wholly by its template: the controller takes its rows from
// here, flies to it with its camera clip, goes back where it says and fills its labels from
// the text document, so a new panel needs no list of its own in the controller.
class MenuPanel : public sky::Component {
public:
    std::vector<sky::TextLabel*> buttons; // its rows, top first
    std::vector<sky::TextLabel*> labels;  // each shows the string at its place in `strings`
    std::vector<int> strings;             // indices into the text document's strings
    int flightClip = -1; // the camera clip towards it, played back to return; -1 none
    int backTo = 0;      // the panel back leads to
    int backRow = -1;    // the row that goes back, -1 none

    // Gives each label its string of the document; one the document lacks is a content error.
    void ShowStrings(const std::vector<std::string>& document) const;
};

} // namespace skylorn
