// Every label of the menus, in every language, measured with the font the renderer draws it
// in: it must stay inside its button's box, its panel and the screen.
#include "arena_control/InGame_Navigation.h"
#include "engine/collision/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "gl/font_face.h"
#include "menus/MainMenu_Navigation.h"
#include "platform/render/text_style.h"
#include "scenes/GameState.h"
#include "scenes/MainMenuScene.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using skylorn::DataHolder;

// A language's place in this list is the number written to op_Settings[kLanguage], so the order
// matters; the strings themselves only label failures.
constexpr std::array<const char*, 5> kLanguages{"ENG", "POR-BRA", "ESP", "FRA", "ITA"};
struct Screen {
    int width;
    int height;
};
constexpr std::array<Screen, 3> kScreens{{{1280, 720}, {1024, 768}, {900, 700}}};
// On the 900x700 screen this is 0.02 * 700 = 14 pixels on each side.
constexpr float kEdgeShare = 0.02f; // of the screen's shorter side a panel keeps clear

// Y grows upwards, so bottom is the smaller value. The same type holds boxes in an object's local
// units and in screen pixels; onScreen turns the first into the second.
struct Box {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// Within a pixel or so of rounding.
bool Within(const Box& inner, const Box& outer, float slack) {
    // A positive slack widens outer on every side; zero still lets the edges touch.
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
           inner.bottom >= outer.bottom - slack && inner.top <= outer.top + slack;
}

// Rebuilds a label's text block from font metrics in the label's local units, then projects it,
// its button and its card to pixels through the camera, so all three are compared in one space.
// Nothing is drawn.
class TextFit {
public:
    TextFit() {
        // Without the font m_font stays null, and lineWidth dereferences it, so a test has to
        // assert ready() before it calls check().
        if (const auto file = sky::FontFace::find("DejaVu Sans:bold")) {
            m_font = sky::FontFace::load(*file);
        }
    }
    bool ready() const { return m_font != nullptr; }

    // Checks every label under `root`, and the card it stands on, with the main camera as it
    // stands: inside its button, its card and the screen, and the card off the screen's edges.
    void check(sky::World& world, const sky::SceneObject& root, const std::string& where) {
        const sky::Camera& camera = *sky::Camera::main(world);
        const float width = float(camera.pixelWidth());
        const float height = float(camera.pixelHeight());
        const Box screen{0.0f, 0.0f, width, height};
        const float edge = kEdgeShare * std::min(width, height);
        const Box clear{edge, edge, width - edge, height - edge};
        std::vector<sky::TextLabel*> labels;
        root.getComponentsInChildren(labels, true);
        for (const sky::TextLabel* label : labels) {
            if (label->text().empty()) {
                continue;
            }
            const sky::SceneObject& object = label->sceneObject();
            SCOPED_TRACE(where + " '" + object.name() + "': " + label->text());
            const Box text = onScreen(camera, object, localTextBox(camera, *label));
            EXPECT_TRUE(Within(text, screen, 1.0f)) << "runs off the screen";
            if (const auto* box = object.getComponent<sky::BoxCollider>()) {
                const Box button = onScreen(camera, object, ColliderBox(*box));
                // Only left and right are compared; a text taller than its button does not fail
                // here.
                EXPECT_TRUE(text.left >= button.left - 1.0f && text.right <= button.right + 1.0f)
                    << "runs over its button: " << text.left << ".." << text.right << " in "
                    << button.left << ".." << button.right;
            }
            // A label placed off its panel's card (a showcase's arrows) is not the card's.
            if (const sky::SceneObject* panel = PanelOf(object)) {
                const auto& sprite = panel->component<sky::SpriteRenderer>();
                const Box card = onScreen(camera, *panel,
                                          {-0.5f * sprite.size.x, -0.5f * sprite.size.y,
                                           0.5f * sprite.size.x, 0.5f * sprite.size.y});
                const sky::Vec3 at = camera.worldToScreenPoint(object.transform().position());
                // The label's pivot, as a box of no size, decides whether it belongs to the card.
                // Only then must its whole text stay inside.
                if (Within({at.x, at.y, at.x, at.y}, card, 0.0f)) {
                    EXPECT_TRUE(Within(text, card, 1.0f)) << "runs over its panel";
                    EXPECT_TRUE(Within(card, clear, 0.0f))
                        << "its panel hugs the screen's edge: " << card.left << ".." << card.right
                        << " x " << card.bottom << ".." << card.top;
                }
            }
        }
    }

private:
    // The card or backing that the label's panel draws behind it.
    static const sky::SceneObject* PanelOf(const sky::SceneObject& object) {
        // Climbs from the parent and looks at each ancestor's direct children, so the nearest card
        // wins over one further up.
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

    static Box ColliderBox(const sky::BoxCollider& box) {
        return {box.center.x - 0.5f * box.size.x, box.center.y - 0.5f * box.size.y,
                box.center.x + 0.5f * box.size.x, box.center.y + 0.5f * box.size.y};
    }

    // A local box of the object's plane as the screen shows it.
    static Box onScreen(const sky::Camera& camera, const sky::SceneObject& object, Box local) {
        // Starts inside out so that the first corner sets all four sides. Taking all four corners
        // gives the upright box around a tilted or foreshortened rectangle.
        Box out{1e9f, 1e9f, -1e9f, -1e9f};
        for (const sky::Vec2 corner :
             {sky::Vec2(local.left, local.bottom), sky::Vec2(local.right, local.bottom),
              sky::Vec2(local.left, local.top), sky::Vec2(local.right, local.top)}) {
            const sky::Vec3 p = camera.worldToScreenPoint(
                object.transform().transformPoint(sky::Vec3(corner, 0.0f)));
            out = {std::min(out.left, p.x), std::min(out.bottom, p.y), std::max(out.right, p.x),
                   std::max(out.top, p.y)};
        }
        return out;
    }

    // The text block in the label's own plane, at the pixel size the renderer lays it out,
    // shrunk as the renderer shrinks a block too big for its room.
    Box localTextBox(const sky::Camera& camera, const sky::TextLabel& label) const {
        const sky::Transform& at = label.transform();
        const sky::Vec3 origin = camera.worldToScreenPoint(at.position());
        const sky::Vec3 up = camera.worldToScreenPoint(at.transformPoint({0.0f, 1.0f, 0.0f}));
        // The length on screen of one local unit along the label's up axis, so scale, distance and
        // viewport size are all in it.
        const float pixelsPerUnit = glm::length(sky::Vec2(up) - sky::Vec2(origin));
        const float size = label.characterSize * label.scale;
        const sky::Vec2 block = blockSize(label, size, pixelsPerUnit);
        const float fit = sky::TextFitScale(label.room, block);
        // A shrunk block is measured again instead of multiplied by fit, because the pixel size is
        // rounded. At 41 pixels per unit, size 0.5 gives 20.5, rounded to 21; a fit of 0.9 gives
        // 18.45, rounded to 18, with its own advances and kerning.
        const sky::Vec2 drawn = fit < 1.0f ? blockSize(label, size * fit, pixelsPerUnit) : block;
        const int anchor = int(label.anchor);
        // The anchor counts row by row from the upper left: the remainder by 3 is the column, the
        // quotient the row. Anchor 5 is column 2, row 1, so the block ends at the pivot on the
        // right and is centred on it in height.
        const float left = anchor % 3 == 0 ? 0.0f : anchor % 3 == 1 ? -0.5f * drawn.x : -drawn.x;
        const float top = anchor / 3 == 0 ? 0.0f : anchor / 3 == 1 ? 0.5f * drawn.y : drawn.y;
        return {left, top - drawn.y, left + drawn.x, top};
    }

    sky::Vec2 blockSize(const sky::TextLabel& label, float size, float pixelsPerUnit) const {
        // The lower limit also keeps the division by pixels below from being one by zero. Text
        // larger than 160 pixels is measured at 160 and scaled up through size.
        const float pixels = std::clamp(std::round(size * pixelsPerUnit), 1.0f, 160.0f);
        float widest = 0.0f;
        int lines = 0;
        std::string_view rest = label.text();
        while (true) {
            const std::size_t end = rest.find('\n');
            // Without a further line break end is npos, and substr takes all that is left. "AB\nC"
            // counts two lines and keeps the wider; a break at the very end adds an empty line.
            widest = std::max(widest, lineWidth(rest.substr(0, end), pixels));
            ++lines;
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
        // Dividing by pixels and multiplying by size turns the width back into local units; the
        // height comes from the line count alone.
        return {widest / pixels * size, float(lines) * size * label.lineSpacing};
    }

    float lineWidth(std::string_view utf8, float pixels) const {
        float pen = 0.0f;
        char32_t previous = 0;
        for (std::size_t i = 0; i < utf8.size();) {
            const unsigned char lead = static_cast<unsigned char>(utf8[i]);
            // The lead byte gives the length of the UTF-8 sequence, and the shifted mask strips
            // its length bits. For C3 A9 the length is 2, C3 & 1F is 3, and 3 << 6 joined with 29
            // gives E9, the letter é.
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t code = length == 1 ? lead : lead & (0x7F >> length);
            // The second condition stops at the end of the text if a sequence is cut short; i then
            // passes the end and the outer loop finishes.
            for (int k = 1; k < length && i + std::size_t(k) < utf8.size(); ++k) {
                code = (code << 6) | (static_cast<unsigned char>(utf8[i + std::size_t(k)]) & 0x3F);
            }
            i += std::size_t(length);
            // The code that drawable returns is the one measured and remembered, so kerning is
            // asked for between the glyphs used, not the characters written.
            code = m_font->drawable(code);
            if (previous) {
                pen += m_font->kerning(previous, code, pixels);
            }
            pen += m_font->advance(code, pixels);
            previous = code;
        }
        return pen;
    }

    std::unique_ptr<sky::FontFace> m_font;
};

TEST(TextFit, EveryArenaMenuLabelFitsInEveryLanguageAndWindow) {
    TextFit fit;
    ASSERT_TRUE(fit.ready()) << "the renderer's font is installed";
    skytest::StageBase arena;
    // The parent of one menu serves as the root, so a single check covers the labels of every menu
    // below it.
    const sky::SceneObject& menus = *arena.nav->m_Menus[1]->parent();
    for (const bool larger : {false, true}) {
        DataHolder::LargerText(larger);
        for (std::size_t language = 0; language < kLanguages.size(); ++language) {
            DataHolder::op_Settings[DataHolder::kLanguage] = int(language);
            arena.nav->LanguageApply();
            for (const Screen& s : kScreens) {
                arena.world.render().setViewportSize(s.width, s.height);
                // A step runs after the text and viewport change and before the check, so the
                // world has had a frame with the new settings.
                arena.step();
                fit.check(arena.world, menus,
                          std::string(larger ? "larger " : "") + kLanguages[language] + " " +
                              std::to_string(s.width) + "x" + std::to_string(s.height));
            }
        }
    }
    DataHolder::LargerText(false);
}

// Each panel where its flight leaves the camera, with the corner's information button.
TEST(TextFit, EveryMainMenuLabelFitsInEveryLanguageAndWindow) {
    TextFit fit;
    ASSERT_TRUE(fit.ready()) << "the renderer's font is installed";
    skylorn::ResetGameState();
    sky::World world;
    // An empty builder gives this world a scene of that name without building a stage.
    world.addScene("scene_stageBase", [](sky::World&) {});
    world.addScene(std::string(skylorn::kMainMenuScene), skylorn::BuildMainMenuScene);
    world.loadSceneNow(skylorn::kMainMenuScene);
    auto& nav = world.object("Menu_Manager").component<skylorn::MainMenu_Navigation>();
    const sky::SceneObject& info = *nav.m_Menus[skylorn::MainMenu_Navigation::kInfoTap];
    world.advance(4.0f);
    for (int panel = skylorn::MainMenu_Navigation::kTitle;
         panel <= skylorn::MainMenu_Navigation::kInformation; ++panel) {
        // The title is the panel the scene is expected to start on, so only the later ones are
        // flown to.
        if (panel != skylorn::MainMenu_Navigation::kTitle) {
            nav.NextMenu(panel, true);
        }
        // Ends as soon as the flight does, but gives up after 600 frames, ten seconds, so a flight
        // that never ends fails the assertion below instead of hanging the test.
        for (int frame = 0; frame < 600 && nav.changingMenu; ++frame) {
            world.step(1.0f / 60.0f);
        }
        ASSERT_FALSE(nav.changingMenu) << "panel " << panel << " is reached";
        for (const bool larger : {false, true}) {
            DataHolder::LargerText(larger);
            for (std::size_t language = 0; language < kLanguages.size(); ++language) {
                DataHolder::op_Settings[DataHolder::kLanguage] = int(language);
                nav.LanguageApply();
                for (const Screen& s : kScreens) {
                    world.render().setViewportSize(s.width, s.height);
                    world.step(1.0f / 60.0f);
                    const std::string where = "panel " + std::to_string(panel) +
                                              (larger ? " larger " : " ") + kLanguages[language] +
                                              " " + std::to_string(s.width) + "x" +
                                              std::to_string(s.height);
                    fit.check(world, *nav.m_Menus[std::size_t(panel)], where);
                    // The information button is checked again at every panel, because the camera
                    // has moved since the last one.
                    fit.check(world, info, where);
                }
            }
        }
        // The loops end on 900x700; this puts the viewport back so that the next flight starts
        // from 1280x720.
        world.render().setViewportSize(1280, 720);
    }
    skylorn::ResetGameState();
}

} // namespace
