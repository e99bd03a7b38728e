/*
 * Checks that the in-game score display keeps text and icon apart and on screen, first with the
 * real template, camera and font, then with the bare layout function. The fixture loads the
 * display under a tilted camera, and its helpers project positions to pixels and turn them into
 * rectangles. For each screen size the viewport is set, the world stepped and the rectangles
 * compared. The second test needs no world: it hands LayOutHud a safe rectangle and two sizes.
 */
#include "hud/HudSafeLayout.h"

#include "engine/anim/clip_library.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "gl/font_face.h"
#include "hud/HudLayout.h"
#include "hud/IconPulse.h"
#include "scenes/GameComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using skylorn::HudRect;

fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

// The round's display from its template, under a camera made as the arena makes its own,
// measured with the font the renderer draws it in.
class RoundDisplay : public testing::Test {
protected:
    // The template file has to be loaded before templateNamed can find the display, and the
    // display is instantiated as the camera's child. A missing font leaves `font` null, which the
    // test asserts before it measures.
    RoundDisplay() {
        loader.loadFile(assetRoot() / "templates" / "player_hud.json");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setEulerAngles({60.0f, 0.0f, 0.0f});
        auto& camera = cameraObject.addComponent<sky::Camera>();
        camera.fieldOfView = 35.0f;
        camera.narrowestAspect = 16.0f / 9.0f;
        gui = &world.instantiate(world.templateNamed("inGameGUI"), &cameraObject);
        const auto file = sky::FontFace::find("DejaVu Sans:bold");
        if (file) {
            font = sky::FontFace::load(*file);
        }
    }

    const sky::Camera& camera() const { return cameraObject.component<sky::Camera>(); }
    sky::Vec2 onScreen(sky::Vec3 at) const { return sky::Vec2(camera().worldToScreenPoint(at)); }
    // Under a perspective camera the scale depends on depth, so it is measured at the object
    // itself. The point moves 0.01 units along the camera's up axis, which keeps its depth; a
    // shift of 0.5 pixels would mean 50 pixels per unit.
    float pixelsPerUnitAt(const sky::SceneObject& object) const {
        const sky::Vec3 at = object.transform().position();
        return glm::length(onScreen(at + cameraObject.transform().up() * 0.01f) - onScreen(at)) /
               0.01f;
    }

    // Where a right-aligned label anchored at its top right shows its text.
    HudRect textBox(const sky::SceneObject& object, const std::string& text) const {
        const auto& label = object.component<sky::TextLabel>();
        // The line height is rounded to a whole pixel before the glyphs are measured. Kerning
        // belongs to a pair, so the first glyph has none. y grows upwards, so the box reaches down
        // from the anchor.
        const float line = std::round(label.characterSize * pixelsPerUnitAt(object));
        float width = 0.0f;
        char32_t previous = 0;
        for (const char c : text) {
            if (previous) {
                width += font->kerning(previous, char32_t(c), line);
            }
            width += font->advance(char32_t(c), line);
            previous = char32_t(c);
        }
        const sky::Vec2 corner = onScreen(object.transform().position());
        return {corner.x - width, corner.y - line, corner.x, corner.y};
    }

    // The icon's sprite at the largest size its pulse gives it.
    HudRect iconBox() const {
        const sky::SceneObject& icon = gui->child("score_icon");
        // Taking scaleMax makes the box independent of the moment in the pulse. Half the width
        // serves both axes, so the sprite counts as a square.
        const float largest = icon.component<skylorn::IconPulse>().scaleMax;
        const float half =
            0.5f * icon.component<sky::SpriteRenderer>().size.x * largest * pixelsPerUnitAt(icon);
        const sky::Vec2 centre = onScreen(icon.transform().position());
        return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
    }

    // The loader and the camera object are initialised from `world`, so it has to be declared
    // before them.
    sky::World world;
    sky::ClipLibrary clips;
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assetRoot()};
    sky::SceneObject& cameraObject = world.createObject("Main Camera");
    sky::SceneObject* gui = nullptr;
    std::unique_ptr<sky::FontFace> font;
};

// Any score up to 9999, whichever digits it has, on any screen from 4:3 to 21:9 (and a
// resize between them): the score and its shadow stay clear of the shield icon and inside
// the screen.
TEST_F(RoundDisplay, NoScoreUpTo9999RunsUnderTheIconAtAnyAspect) {
    ASSERT_NE(font, nullptr) << "the renderer's font is installed";
    struct Screen {
        int width;
        int height;
    };
    // The first size returns at the end, so a narrow screen is also checked after a wide one.
    const Screen screens[] = {{1024, 768},  {900, 700},   {1280, 800},  {1280, 720},
                              {1920, 1080}, {2560, 1080}, {3440, 1440}, {1024, 768}};
    for (const Screen& s : screens) {
        world.render().setViewportSize(s.width, s.height);
        world.step(1.0f / 60.0f);
        const HudRect screen{0.0f, 0.0f, float(s.width), float(s.height)};
        const HudRect icon = iconBox();
        EXPECT_TRUE(icon.inside(screen)) << s.width << "x" << s.height;
        // One digit repeated one to four times, "0" to "9999", gives 40 strings per label and
        // screen.
        for (int digits = 1; digits <= 4; ++digits) {
            for (char digit = '0'; digit <= '9'; ++digit) {
                const std::string score(std::size_t(digits), digit);
                for (const char* name : {"score", "score_shadow"}) {
                    SCOPED_TRACE(testing::Message()
                                 << s.width << "x" << s.height << " " << name << " " << score);
                    const HudRect text = textBox(gui->child(name), score);
                    EXPECT_FALSE(text.overlaps(icon))
                        << "text " << text.left << ".." << text.right << ", icon " << icon.left
                        << ".." << icon.right;
                    EXPECT_TRUE(text.inside(screen));
                }
            }
        }
    }
}

// A phone's notch or rounded corner keeps the display inside what is left.
TEST(HudLayout, StaysInsideTheSafeAreaWithTheIconLeftOfTheScore) {
    skylorn::HudMetrics metrics;
    metrics.lineHeight = 60.0f;
    metrics.iconSize = 50.0f;
    const HudRect safe{44.0f, 20.0f, 2300.0f, 1040.0f};
    const skylorn::HudLayout layout = skylorn::LayOutHud(safe, metrics);
    EXPECT_TRUE(layout.score.inside(safe));
    EXPECT_TRUE(layout.icon.inside(safe));
    EXPECT_FALSE(layout.score.overlaps(layout.icon));
    EXPECT_LT(layout.icon.right, layout.score.left);
    // The score is 4 x 0.6 x 60 = 144 wide and spans 2141 to 2285. The icon is centred on the text
    // line, at 1040 - 15 - 30 = 995.
    EXPECT_FLOAT_EQ(layout.score.right, 2300.0f - 15.0f);
    EXPECT_FLOAT_EQ(layout.score.left - layout.score.right, -4.0f * 0.6f * 60.0f);
    EXPECT_FLOAT_EQ(0.5f * (layout.icon.top + layout.icon.bottom), 1040.0f - 15.0f - 30.0f);
}

} // namespace
