/*
 * Fills the page's labels whenever it is enabled, reading the guide again so that a language
 * changed in the settings shows at the next opening.
 */
#include "menus/HowToPlayPage.h"

#include "engine/render/text_label.h"
#include "engine/scene/world.h"
#include "menus/GuideTexts.h"
#include "state/DataHolder.h"

namespace skylorn {

void HowToPlayPage::onEnable() {
    const std::vector<std::string> strings = GuideTexts::Load(
        world().platform().assetDir, DataHolder::op_Settings[DataHolder::kLanguage]);
    title->setText(strings[GuideTexts::kHowToPlay]);
    idea->setText(strings[GuideTexts::kNoWeapon]);
    // The labels take consecutive strings, so their order must be the document's.
    for (std::size_t i = 0; i < hints.size(); ++i) {
        hints[i]->setText(strings[GuideTexts::kRunHint + i]);
    }
    backButton->setText(strings[GuideTexts::kBack]);
}

} // namespace skylorn
