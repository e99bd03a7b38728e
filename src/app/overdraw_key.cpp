/*
 * Sets the render device's overdraw view once from the environment and then flips it on F4; the
 * device alone holds whether the view is on.
 */
#include "app/overdraw_key.h"

#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "platform/render_device.h"

namespace skylorn {

OverdrawKey::OverdrawKey(const sky::Environment& environment, sky::RenderDevice& device)
    : m_device(device) {
    const auto value = environment(kVariable);
    // Unset, empty and "0" leave the view off; any other value, even "false", turns it on.
    m_device.setOverdrawView(value && !value->empty() && *value != "0");
}

void OverdrawKey::afterStep(sky::World& world) {
    if (world.input().keyDown(sky::Key::F4)) {
        m_device.setOverdrawView(!m_device.overdrawView());
    }
}

} // namespace skylorn
