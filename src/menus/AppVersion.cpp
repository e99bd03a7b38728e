/*
 * Fills the version label at start, dereferencing versionText and display, so both must exist.
 */
#include "menus/AppVersion.h"

#include "engine/render/text_label.h"
#include "engine/scene/world.h"
#include "platform/app_display.h"

namespace skylorn {

void AppVersion::start() {
    versionText->setText("v " + world().platform().display->appVersion());
}

} // namespace skylorn
