/*
 * Fills a panel's labels by pairing two parallel lists, labels and string indices, place by place.
 */
#include "menus/MenuPanel.h"

#include "core/log.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"

#include <algorithm>

namespace skylorn {

void MenuPanel::ShowStrings(const std::vector<std::string>& document) const {
    // The shorter list sets the count: surplus labels keep the text they had, and surplus indices
    // are not checked against the document.
    const std::size_t count = std::min(labels.size(), strings.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int index = strings[i];
        if (index < 0 || std::size_t(index) >= document.size()) {
            sky::contentError("panel \"" + sceneObject().name() + "\" shows string " +
                              std::to_string(index) + ", which the text document lacks (it has " +
                              std::to_string(document.size()) + ")");
        }
        labels[i]->setText(document[std::size_t(index)]);
    }
}

} // namespace skylorn
