/*
 * Checks how much room a text label has on its panel's card and how the larger text setting scales
 * labels. The fixture builds a panel with a card spanning -1 to 1 across and -0.5 to 0.5 up, and
 * the tests place labels at known offsets from its centre. One test asks TextSizes::RoomOf
 * directly; the other adds TextSizes as a component and steps the world, since the setting reaches
 * the labels during a step.
 */
#include "menus/TextSizes.h"

#include "engine/collision/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using skylorn::TextSizes;

// A panel with a 2 by 1 card around its centre; labels on it and off it.
class TextSizesTest : public testing::Test {
protected:
    void SetUp() override {
        panel = &world.createObject("panel");
        panel->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
        world.createObject("card", panel).addComponent<sky::SpriteRenderer>().size = {2.0f, 1.0f};
    }
    // The setting is static and outlives the fixture's world, so leaving it on would change later
    // tests.
    void TearDown() override { skylorn::DataHolder::LargerText(false); }

    // The position is local to the parent, so on the panel it is an offset from the card's centre;
    // a null parent leaves the label on no panel.
    sky::TextLabel& label(const std::string& name, sky::Vec2 at, sky::TextAnchor anchor,
                          sky::SceneObject* parent) {
        sky::SceneObject& object = world.createObject(name, parent);
        object.transform().setLocalPosition({at, 0.0f});
        auto& text = object.addComponent<sky::TextLabel>();
        text.anchor = anchor;
        text.characterSize = 0.1f;
        return text;
    }

    sky::World world;
    sky::SceneObject* panel = nullptr;
};

TEST_F(TextSizesTest, ALabelsRoomIsWhatItsButtonAndItsCardLeaveIt) {
    auto& button = label("button", {-0.8f, 0.2f}, sky::TextAnchor::MiddleLeft, panel);
    auto& box = button.sceneObject().addComponent<sky::BoxCollider>();
    box.center = {0.55f, 0.0f, 0.0f};
    box.size = {1.1f, 0.16f, 0.02f};
    // The anchor decides which way the room extends. Centred at x 0.5, a label has 0.5 to the
    // nearer edge, doubled to 1.0. Anchored upper right at (0.5, 0.25), it runs 1.5 left to -1 and
    // 0.75 down to -0.5. The button sits at y 0.2, 0.3 below the top edge, hence 0.6 high; its
    // collider's own height of 0.16 does not count.
    const struct {
        const char* name;
        const sky::TextLabel& label;
        sky::Vec2 room;
    } cases[] = {
        // the button's width; the card's height above and below the middle
        {"a button", button, {1.1f, 0.6f}},
        {"centred",
         label("centred", {0.5f, 0.0f}, sky::TextAnchor::MiddleCentre, panel),
         {1.0f, 1.0f}},
        {"from the top right",
         label("corner", {0.5f, 0.25f}, sky::TextAnchor::UpperRight, panel),
         {1.5f, 0.75f}},
        {"off its card",
         label("off", {1.5f, 0.0f}, sky::TextAnchor::MiddleCentre, panel),
         {0.0f, 0.0f}},
        {"on no panel",
         label("free", {0.0f, 0.0f}, sky::TextAnchor::MiddleCentre, nullptr),
         {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const sky::Vec2 room = TextSizes::RoomOf(c.label);
        EXPECT_NEAR(room.x, c.room.x, 1e-4f) << c.name;
        EXPECT_NEAR(room.y, c.room.y, 1e-4f) << c.name;
    }
}

TEST_F(TextSizesTest, LabelsFollowTheSettingBothWays) {
    auto& text = label("text", {0.0f, 0.0f}, sky::TextAnchor::MiddleCentre, panel);
    world.createObject("sizes").addComponent<TextSizes>();
    world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(text.scale, 1.0f);
    EXPECT_EQ(text.room, sky::Vec2(0.0f)) << "a label of the normal size is drawn as it was";
    skylorn::DataHolder::LargerText(true);
    world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(text.scale, TextSizes::kLargerScale);
    EXPECT_NEAR(text.room.x, 2.0f, 1e-4f) << "grown, it keeps inside its card";
    // This label is created after the setting was applied, so it grows only if labels are looked
    // for again in later steps.
    auto& later = label("later", {0.0f, 0.0f}, sky::TextAnchor::MiddleCentre, panel);
    world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(later.scale, TextSizes::kLargerScale) << "a label made later grows too";
    skylorn::DataHolder::LargerText(false);
    world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(text.scale, 1.0f);
    EXPECT_FLOAT_EQ(later.scale, 1.0f);
}

} // namespace
