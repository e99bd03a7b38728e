#include "gl/gl_renderer.h"

#include "gl/gl_program_cache.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "sdl/desktop_gl_surface.h"
#include "support/hidden_gl_window.h"
#include "support/temp_folder.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::vector<std::uint8_t>;

constexpr int kWidth = 160;
constexpr int kHeight = 96;

// Needs a GL context: the desktop_display test runs this under a virtual X server.
class GlRendererTest : public testing::Test {
protected:
    void SetUp() override {
        if (!skytest::WindowTestsRun()) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        window = skytest::OpenHiddenGlWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        renderer = sky::GlRenderer::create(sky::desktopGlSurface(*window));
        ASSERT_NE(renderer, nullptr);
    }

    Pixels draw(const sky::DrawList& list) {
        renderer->render(list);
        Pixels rgb(std::size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }

    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<sky::GlRenderer> renderer;
};

// One pixel per unit, y up, looking down +Z at the XY plane.
sky::DrawList screenList() {
    sky::DrawList list;
    list.hasCamera = true;
    list.camera.pixelWidth = kWidth;
    list.camera.pixelHeight = kHeight;
    list.camera.orthographic = true;
    list.camera.projection = glm::ortho(0.0f, float(kWidth), 0.0f, float(kHeight), -1.0f, 1.0f);
    list.camera.viewProjection = list.camera.projection;
    list.settings.clearColour = {0.0f, 0.0f, 0.0f, 1.0f};
    return list;
}

void addText(sky::DrawList& list, const std::string& text, sky::Vec2 topLeft, float size) {
    sky::TextRun run;
    run.world = glm::translate(sky::Mat4(1.0f), sky::Vec3(topLeft, 0.0f));
    run.characterSize = size;
    run.firstChar = std::uint32_t(list.text.size());
    run.charCount = std::uint32_t(text.size());
    list.text += text;
    list.overlay.push_back({sky::OverlayKind::Text, std::uint32_t(list.texts.size())});
    list.texts.push_back(run);
}

void addSprite(sky::DrawList& list, const sky::Texture& texture, sky::Vec2 min, sky::Vec2 max) {
    sky::SpriteQuad sprite;
    sprite.corners = {sky::Vec3(min.x, min.y, 0.0f), sky::Vec3(max.x, min.y, 0.0f),
                      sky::Vec3(max.x, max.y, 0.0f), sky::Vec3(min.x, max.y, 0.0f)};
    sprite.texture = &texture;
    list.overlay.push_back({sky::OverlayKind::Sprite, std::uint32_t(list.sprites.size())});
    list.sprites.push_back(sprite);
}

std::size_t litPixels(const Pixels& rgb) {
    std::size_t lit = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
    }
    return lit;
}

std::size_t differingPixels(const Pixels& a, const Pixels& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 2 < std::min(a.size(), b.size()); i += 3) {
        differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
    }
    return differ;
}

// On the first frame every texture is new and every glyph still to be packed: making them
// binds their textures while quads wait to be drawn, so text next to a new sprite, and a
// sprite before new glyphs, must still come out as they do once everything is made.
TEST_F(GlRendererTest, TheFirstFrameDrawsWhatTheNextDraws) {
    struct Case {
        const char* name;
        int side;       // of the sprite's texture; square powers of two take another upload
        float textSize; // a size of its own, so its glyphs are new too
    };
    const Case cases[] = {{"square texture", 16, 28.0f}, {"odd-sized texture", 12, 34.0f}};
    for (const Case& k : cases) {
        const Pixels green = [&] {
            Pixels rgba;
            for (int i = 0; i < k.side * k.side; ++i) {
                rgba.insert(rgba.end(), {40, 220, 90, 255});
            }
            return rgba;
        }();
        const auto texture = sky::Texture::fromPixels(k.name, k.side, k.side, green);
        sky::DrawList list = screenList();
        addText(list, "Ag", {4.0f, 92.0f}, k.textSize);
        addSprite(list, *texture, {70.0f, 40.0f}, {110.0f, 80.0f});
        addText(list, "Wy", {4.0f, 40.0f}, k.textSize + 2.0f);

        const Pixels first = draw(list);
        const Pixels second = draw(list);
        EXPECT_GT(litPixels(second), 1600u) << k.name << ": the sprite and the text show";
        EXPECT_LT(litPixels(second), std::size_t(kWidth) * kHeight / 3) << k.name;
        EXPECT_EQ(differingPixels(first, second), 0u) << k.name;
    }
}

// The overdraw view shows how many fragments each pixel took, opaque or blended, in the
// ramp's colours; switched off, the frame is its picture again.
TEST_F(GlRendererTest, TheOverdrawViewCountsFragmentsPerPixel) {
    Pixels white;
    for (int i = 0; i < 4 * 4; ++i) {
        white.insert(white.end(), {255, 255, 255, 255});
    }
    const auto texture = sky::Texture::fromPixels("white", 4, 4, white);
    sky::DrawList list = screenList();
    addSprite(list, *texture, {10.0f, 10.0f}, {60.0f, 60.0f});
    addSprite(list, *texture, {40.0f, 10.0f}, {90.0f, 60.0f});
    const auto pixel = [](const Pixels& rgb, int x, int y) {
        const std::size_t at = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
        return std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]};
    };

    const Pixels picture = draw(list);
    renderer->setOverdrawView(true);
    EXPECT_TRUE(renderer->overdrawView());
    const Pixels counted = draw(list);
    EXPECT_EQ(pixel(counted, 5, 80), (std::vector<int>{0, 0, 0})) << "nothing drawn";
    EXPECT_EQ(pixel(counted, 20, 30), (std::vector<int>{51, 51, 204})) << "once: blue";
    EXPECT_EQ(pixel(counted, 50, 30), (std::vector<int>{51, 204, 51})) << "twice: green";
    EXPECT_EQ(pixel(picture, 50, 30), (std::vector<int>{255, 255, 255}));

    renderer->setOverdrawView(false);
    EXPECT_EQ(differingPixels(draw(list), picture), 0u);
}

// Sprites and see-through meshes take turns in the overlay's order, each with its own program:
// a mesh after a sprite is drawn with the mesh program and its material, not the sprite's.
TEST_F(GlRendererTest, ASeeThroughMeshAfterASpriteKeepsItsOwnLook) {
    Pixels white;
    for (int i = 0; i < 4 * 4; ++i) {
        white.insert(white.end(), {255, 255, 255, 255});
    }
    const auto texture = sky::Texture::fromPixels("white", 4, 4, white);
    const auto box = sky::Mesh::box({1.0f, 1.0f, 0.5f});
    sky::DrawList list = screenList();
    sky::MaterialView red;
    red.blend = sky::BlendMode::AlphaBlend;
    red.colour = {1.0f, 0.0f, 0.0f, 1.0f};
    list.materials.push_back(red);
    for (const float x : {40.0f, 120.0f}) {
        list.instances.push_back(
            glm::scale(glm::translate(sky::Mat4(1.0f), {x, 48.0f, 0.0f}), {40.0f, 40.0f, 1.0f}));
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (i == 1) {
            addSprite(list, *texture, {70.0f, 80.0f}, {90.0f, 90.0f});
        }
        sky::MeshBatch batch;
        batch.mesh = box.get();
        batch.firstInstance = i;
        batch.instanceCount = 1;
        list.overlay.push_back({sky::OverlayKind::Mesh, std::uint32_t(list.transparent.size())});
        list.transparent.push_back(batch);
    }
    const Pixels picture = draw(list);
    const auto pixel = [&picture](int x, int y) {
        const std::size_t at = (std::size_t(y) * kWidth + std::size_t(x)) * 3;
        return std::vector<int>{picture[at], picture[at + 1], picture[at + 2]};
    };
    EXPECT_EQ(pixel(40, 48), (std::vector<int>{255, 0, 0})) << "the mesh before the sprite";
    EXPECT_EQ(pixel(120, 48), (std::vector<int>{255, 0, 0})) << "the mesh after it";
    EXPECT_EQ(pixel(80, 85), (std::vector<int>{255, 255, 255})) << "the sprite";
}

// A receiver's shadows, however many meshes cast them, are one draw after the receiver's
// mark; where two overlap the shadow is no darker than where one falls.
TEST_F(GlRendererTest, ShadowsOfManyMeshesTakeOneDraw) {
    const auto receiver = sky::Mesh::box(sky::Vec3(1.0f));
    const auto box = sky::Mesh::box(sky::Vec3(1.0f));
    const auto ball = sky::Mesh::sphere(0.5f);
    const auto post = sky::Mesh::cylinder(0.5f, 1.0f);
    const auto flat = [](sky::Vec2 at, float side) {
        return glm::scale(glm::translate(sky::Mat4(1.0f), sky::Vec3(at, 0.0f)),
                          sky::Vec3(side, side, 0.01f));
    };
    sky::DrawList list = screenList();
    list.settings.clearColour = {1.0f, 1.0f, 1.0f, 1.0f};
    sky::ShadowPass pass;
    pass.receiverMesh = receiver.get();
    pass.receiverWorld = flat({kWidth * 0.5f, kHeight * 0.5f}, float(kWidth));
    pass.colour = {0.0f, 0.0f, 0.0f, 0.5f};
    for (const auto& [mesh, at] : {std::pair{box.get(), sky::Vec2(30.0f, 30.0f)},
                                   std::pair{ball.get(), sky::Vec2(80.0f, 30.0f)},
                                   std::pair{post.get(), sky::Vec2(90.0f, 30.0f)}}) {
        list.shadowBatches.push_back({mesh, std::uint32_t(list.instances.size()), 1});
        list.instances.push_back(flat(at, 20.0f));
    }
    pass.batchCount = std::uint32_t(list.shadowBatches.size());
    list.shadows.push_back(pass);
    const auto red = [](const Pixels& rgb, int x, int y) {
        return int(rgb[(std::size_t(y) * kWidth + std::size_t(x)) * 3]);
    };

    const Pixels picture = draw(list);
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2) << "the mark and the shadows";
    EXPECT_EQ(red(picture, 5, 80), 255) << "no shadow falls here";
    const int shade = red(picture, 30, 30);
    EXPECT_LT(shade, 250);
    EXPECT_EQ(red(picture, 80, 30), shade) << "the ball's";
    EXPECT_EQ(red(picture, 85, 30), shade) << "the ball's and the post's";
    EXPECT_EQ(red(picture, 98, 30), shade) << "the post's";
}

// Small meshes sharing a material are one draw, and look as they do drawn one by one (here
// through two materials alike in all but name, which never join).
TEST_F(GlRendererTest, SmallMeshesSharingAMaterialTakeOneDraw) {
    const auto box = sky::Mesh::box(sky::Vec3(1.0f), {0.9f, 0.3f, 0.2f, 1.0f});
    const auto ball = sky::Mesh::sphere(0.5f, 12, 8, {0.2f, 0.8f, 0.4f, 1.0f});
    const auto place = [](sky::Vec2 at, float side, float turn) {
        const sky::Mat4 moved = glm::translate(sky::Mat4(1.0f), sky::Vec3(at, 0.0f));
        return glm::scale(glm::rotate(moved, turn, sky::Vec3(0.0f, 0.0f, 1.0f)),
                          sky::Vec3(side, side, 0.5f));
    };
    const auto scene = [&](bool oneMaterial) {
        sky::DrawList list = screenList();
        list.materials = {sky::MaterialView{}, sky::MaterialView{}};
        const sky::Mat4 worlds[] = {place({30, 30}, 24, 0.3f), place({60, 50}, 16, 0.0f),
                                    place({110, 40}, 30, 0.0f)};
        const sky::Mesh* meshes[] = {box.get(), box.get(), ball.get()};
        for (std::uint32_t i = 0; i < 3; ++i) {
            const std::uint32_t material = oneMaterial || i < 2 ? 0 : 1;
            list.opaque.push_back({meshes[i], material, 0, 0, true, i, 1, float(i)});
            list.instances.push_back(worlds[i]);
        }
        return list;
    };

    const Pixels apart = draw(scene(false));
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2) << "the two boxes join; the ball has its own";
    const Pixels joined = draw(scene(true));
    EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
    EXPECT_GT(litPixels(joined), 1000u);
    EXPECT_EQ(differingPixels(apart, joined), 0u);
}

// The surface, not the renderer, says how big the viewport is and where programs are kept.
TEST_F(GlRendererTest, TakesItsSizeAndProgramFolderFromTheSurface) {
    const skytest::TempFolder folder;
    const std::filesystem::path programs = folder.path() / "programs";
    const auto given =
        sky::GlRenderer::create(sky::GlSurface{{kWidth / 2, kHeight / 4}, programs, std::nullopt});
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->viewportWidth(), kWidth / 2);
    EXPECT_EQ(given->viewportHeight(), kHeight / 4);
    if (!sky::GlProgramCache::open(programs)) {
        GTEST_SKIP() << "this driver hands out no program binaries";
    }
    EXPECT_TRUE(std::filesystem::is_directory(programs) && !std::filesystem::is_empty(programs));
}

} // namespace
