#pragma once

#include "core/types.h"
#include "engine/render/text_label.h"

#include <string>
#include <vector>

namespace sky {
class BoxCollider;
class SceneObject;
class World;
} // namespace sky

namespace skylorn {

// What sets one menu's panels apart from another's: the sizes of its buttons and rows, its
// ink, and where its labels sort among the panel's sprites.
struct PanelStyle {
    float buttonSize = 0.08f;
    float rowStep = 0.19f;
    float buttonWidth = 1.25f; // the tap area of a button
    sky::Color ink{1.0f, 1.0f, 1.0f, 1.0f};
    int labelOrder = 0;
};

// The pieces both menus build their panels from: labels, buttons whose tap area runs along
// their text, columns of buttons and tap areas on a GUI layer.
class PanelWidgets {
public:
    PanelWidgets(sky::World& world, const PanelStyle& style) : m_world(world), m_style(style) {}

    sky::World& world() { return m_world; }

    sky::TextLabel& label(sky::SceneObject& parent, std::string name, sky::Vec2 at, float size,
                          sky::TextAnchor anchor = sky::TextAnchor::MiddleCentre);
    sky::TextLabel& label(sky::SceneObject& parent, std::string name, sky::Vec2 at, float size,
                          sky::TextAnchor anchor, sky::Color colour);
    // Left-aligned.
    sky::TextLabel& button(sky::SceneObject& parent, std::string name, sky::Vec2 at);
    // `count` buttons named name0, name1... down from `top`, one row apart.
    std::vector<sky::TextLabel*> column(sky::SceneObject& parent, const std::string& name,
                                        int count, float x, float top);
    sky::BoxCollider& tappable(sky::SceneObject& o, sky::Vec2 size, float centreX, int layer);

private:
    sky::World& m_world;
    PanelStyle m_style;
};

} // namespace skylorn
