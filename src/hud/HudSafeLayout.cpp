/*
 * Measures the score label and icon in screen pixels, has LayOutHud() place their boxes within the
 * safe area, and moves the scene objects to match. The layout runs on enabling and again when
 * update() finds that the camera's pixel size differs from the one last used.
 */
#include "hud/HudSafeLayout.h"

#include "core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/HudLayout.h"
#include "hud/IconPulse.h"
#include "platform/app_display.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace skylorn {

namespace {

// The element's local z stays 1: one unit in front of the camera, where the sizes are read.
void PlaceAt(sky::SceneObject& element, const sky::Camera& camera, float x, float y) {
    // Setting the world position can change the local z, so z is put back to 1 afterwards.
    element.transform().setPosition(camera.screenToWorldPoint(x, y, 1.0f));
    sky::Vec3 local = element.transform().localPosition();
    local.z = 1.0f;
    element.transform().setLocalPosition(local);
}

// Takes the largest scale the pulse can reach, not the current one, so the room kept for the icon
// does not depend on the moment of layout.
float IconScale(const sky::SceneObject& icon) {
    const float resting = icon.transform().localScale().x;
    const IconPulse* pulse = icon.getComponent<IconPulse>();
    return pulse ? std::max({resting, pulse->scaleMax, pulse->scaleOriginal}) : resting;
}

} // namespace

void HudSafeLayout::onEnable() {
    LayOut();
}

void HudSafeLayout::update() {
    const sky::Camera* camera = sky::Camera::main(world());
    if (camera &&
        (camera->pixelWidth() != m_placedWidth || camera->pixelHeight() != m_placedHeight)) {
        LayOut();
    }
}

void HudSafeLayout::LayOut() {
    const sky::Camera* camera = sky::Camera::main(world());
    if (!camera) {
        sky::contentError("HudSafeLayout: the scene has no main camera");
    }
    if (!score || !scoreShadow || !icon) {
        sky::contentError("HudSafeLayout on '" + sceneObject().name() + "' lacks a piece");
    }
    m_placedWidth = camera->pixelWidth();
    m_placedHeight = camera->pixelHeight();
    const float height = float(m_placedHeight);
    // At one unit's distance the view is 2 * tan(fov / 2) units high: 1080 pixels at 60 degrees
    // give about 935 pixels per unit.
    const float pixelsPerUnit =
        height / (2.0f * std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f));

    const sky::TextLabel& label = score->component<sky::TextLabel>();
    HudMetrics metrics;
    metrics.lineHeight = label.characterSize * score->transform().localScale().y * pixelsPerUnit;
    metrics.digitWidth = digitWidth;
    metrics.digits = digits;
    metrics.iconSize =
        icon->component<sky::SpriteRenderer>().size.x * IconScale(*icon) * pixelsPerUnit;
    metrics.margin = margin;
    metrics.gap = gap;

    const sky::AppDisplay* display = world().platform().display.get();
    const sky::ScreenInsets insets = display ? display->safeInsets() : sky::ScreenInsets{};
    // Insets are distances from each screen edge, so the right and top ones are taken off the
    // width and height.
    const HudRect safe{insets.left, insets.bottom, float(m_placedWidth) - insets.right,
                       height - insets.top};
    const HudLayout layout = LayOutHud(safe, metrics);
    const float shadow = shadowOffset * metrics.lineHeight;
    // The label is anchored at its top right, so it goes to that corner of its box; the icon is
    // centred on its object and goes to the middle of its own.
    PlaceAt(*score, *camera, layout.score.right, layout.score.top);
    PlaceAt(*scoreShadow, *camera, layout.score.right + shadow, layout.score.top - shadow);
    PlaceAt(*icon, *camera, 0.5f * (layout.icon.left + layout.icon.right),
            0.5f * (layout.icon.bottom + layout.icon.top));
}

} // namespace skylorn
