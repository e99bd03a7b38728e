/*
 * Builds menu panels out of scene objects: a label is the base piece, a button is a left-anchored
 * label with a box collider on the same object, and a column is a run of buttons. Sizes, row
 * spacing and ink come from the one style copied at construction, so text, rows and tap areas stay
 * in step. No wording is set here; the label handed back is where the caller puts it.
 */
#include "scenes/PanelWidgets.h"

#include "engine/collision/box_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "scenes/ArenaMenus.h"

namespace skylorn {

sky::TextLabel& PanelWidgets::label(sky::SceneObject& parent, std::string name, sky::Vec2 at,
                                    float size, sky::TextAnchor anchor) {
    return label(parent, std::move(name), at, size, anchor, m_style.ink);
}

sky::TextLabel& PanelWidgets::label(sky::SceneObject& parent, std::string name, sky::Vec2 at,
                                    float size, sky::TextAnchor anchor, sky::Color colour) {
    sky::SceneObject& o = m_world.createObject(std::move(name), &parent);
    o.transform().setLocalPosition({at, 0.0f});
    auto& text = o.addComponent<sky::TextLabel>();
    text.characterSize = size;
    text.anchor = anchor;
    // Text anchored at its left edge is also left-aligned; other anchors get centred lines.
    text.alignment = anchor == sky::TextAnchor::MiddleLeft ? sky::TextAlignment::Left
                                                           : sky::TextAlignment::Centre;
    text.colour = colour;
    text.sortingOrder = m_style.labelOrder;
    return text;
}

sky::TextLabel& PanelWidgets::button(sky::SceneObject& parent, std::string name, sky::Vec2 at) {
    sky::TextLabel& text =
        label(parent, std::move(name), at, m_style.buttonSize, sky::TextAnchor::MiddleLeft);
    // The text starts at the object's origin, so the box moves right by half its width: 1.25 wide
    // puts its centre at 0.625. Its height is nine tenths of a row, 0.171 of 0.19, which leaves a
    // gap between the boxes of neighbouring rows.
    tappable(text.sceneObject(), {m_style.buttonWidth, m_style.rowStep * 0.9f},
             m_style.buttonWidth * 0.5f, kLayerGUI);
    return text;
}

std::vector<sky::TextLabel*> PanelWidgets::column(sky::SceneObject& parent, const std::string& name,
                                                  int count, float x, float top) {
    std::vector<sky::TextLabel*> buttons;
    for (int i = 0; i < count; ++i) {
        buttons.push_back(
            &button(parent, name + std::to_string(i), {x, top - float(i) * m_style.rowStep}));
    }
    return buttons;
}

sky::BoxCollider& PanelWidgets::tappable(sky::SceneObject& o, sky::Vec2 size, float centreX,
                                         int layer) {
    o.setLayer(layer);
    auto& box = o.addComponent<sky::BoxCollider>();
    box.size = {size, 0.02f};
    box.center = {centreX, 0.0f, 0.0f};
    return box;
}

} // namespace skylorn
