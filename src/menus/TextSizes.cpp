#include "menus/TextSizes.h"

#include "engine/collision/box_collider.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <array>
#include <limits>

namespace skylorn {
namespace {

struct Extent {
    sky::Vec2 low{std::numeric_limits<float>::max()};
    sky::Vec2 high{std::numeric_limits<float>::lowest()};
    void add(sky::Vec2 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
};

// The card or backing a label's panel draws behind it, as the menus name them.
const sky::SceneObject* PanelCardOf(const sky::SceneObject& object) {
    for (const sky::SceneObject* at = object.parent(); at; at = at->parent()) {
        for (const sky::SceneObject* child : at->children()) {
            if ((child->name() == "card" || child->name() == "backing") &&
                child->getComponent<sky::SpriteRenderer>()) {
                return child;
            }
        }
    }
    return nullptr;
}

// How wide and tall a block anchored at the origin may be inside an extent around it; 0
// where the origin lies outside it.
sky::Vec2 RoomAround(const Extent& e, sky::TextAnchor anchor) {
    if (e.low.x > 0.0f || e.high.x < 0.0f || e.low.y > 0.0f || e.high.y < 0.0f) {
        return {0.0f, 0.0f};
    }
    const int column = int(anchor) % 3; // left, centre, right
    const int row = int(anchor) / 3;    // upper, middle, lower
    const float across = column == 0   ? e.high.x
                         : column == 1 ? 2.0f * std::min(-e.low.x, e.high.x)
                                       : -e.low.x;
    const float down = row == 0   ? -e.low.y
                       : row == 1 ? 2.0f * std::min(-e.low.y, e.high.y)
                                  : e.high.y;
    return {across, down};
}

// The tighter of two rooms, 0 meaning unbounded.
sky::Vec2 Tighter(sky::Vec2 a, sky::Vec2 b) {
    sky::Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        out[axis] = a[axis] <= 0.0f   ? b[axis]
                    : b[axis] <= 0.0f ? a[axis]
                                      : std::min(a[axis], b[axis]);
    }
    return out;
}

} // namespace

sky::Vec2 TextSizes::RoomOf(const sky::TextLabel& label) {
    const sky::SceneObject& object = label.sceneObject();
    sky::Vec2 room{0.0f, 0.0f};
    if (const auto* box = object.getComponent<sky::BoxCollider>()) {
        Extent e;
        e.add(sky::Vec2(box->center) - 0.5f * sky::Vec2(box->size));
        e.add(sky::Vec2(box->center) + 0.5f * sky::Vec2(box->size));
        // A button's height is for the finger: only its width bounds the text.
        room = Tighter(room, {RoomAround(e, label.anchor).x, 0.0f});
    }
    if (const sky::SceneObject* card = PanelCardOf(object)) {
        const auto& sprite = card->component<sky::SpriteRenderer>();
        const sky::Vec2 low = -sprite.pivot * sprite.size;
        const sky::Vec2 high = (1.0f - sprite.pivot) * sprite.size;
        Extent e;
        for (const sky::Vec2 corner :
             std::array<sky::Vec2, 4>{{low, {high.x, low.y}, high, {low.x, high.y}}}) {
            const sky::Vec3 world = card->transform().transformPoint(sky::Vec3(corner, 0.0f));
            e.add(sky::Vec2(object.transform().inverseTransformPoint(world)));
        }
        room = Tighter(room, RoomAround(e, label.anchor));
    }
    return room;
}

// Only labels on show: a label made or shown later is sized the frame it appears.
void TextSizes::update() {
    const float scale = DataHolder::LargerText() ? kLargerScale : 1.0f;
    for (sky::TextLabel* label : world().render().labels()) {
        if (label->scale != scale) {
            label->scale = scale;
            label->room = RoomOf(*label);
        }
    }
}

} // namespace skylorn
