// What a player must tell apart at a glance, photographed on every stage with the real
// renderer: the shots, the energy cores and the character against the floor they cross.
#include "arena/ObjPool.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gl/gl_renderer.h"
#include "platform/render/draw_list.h"
#include "scenes/stage_base_fixture.h"
#include "sdl/desktop_gl_surface.h"
#include "state/DataHolder.h"
#include "support/hidden_gl_window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using skylorn::DataHolder;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kLeast = 3.0; // WCAG's least contrast for graphics a player must read

double Channel(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

class Picture {
public:
    Picture(std::vector<std::uint8_t> rgb) : m_rgb(std::move(rgb)) {}

    // Relative luminance (WCAG) of the median pixel in a ring around a screen point, pixels
    // from the bottom-left; the median, so grout lines, a trail or a chick do not tip it.
    double medianLuminance(sky::Vec2 centre, float inner, float outer) const {
        std::vector<double> found;
        const int reach = int(std::ceil(outer));
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const float d = std::hypot(float(dx), float(dy));
                const int x = int(std::lround(centre.x)) + dx;
                const int y = int(std::lround(centre.y)) + dy;
                if (d < inner || d > outer || x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
                    continue;
                }
                const std::uint8_t* p = &m_rgb[(std::size_t(y) * kWidth + std::size_t(x)) * 3];
                found.push_back(0.2126 * Channel(p[0]) + 0.7152 * Channel(p[1]) +
                                0.0722 * Channel(p[2]));
            }
        }
        EXPECT_FALSE(found.empty());
        std::nth_element(found.begin(), found.begin() + std::ptrdiff_t(found.size() / 2),
                         found.end());
        return found.empty() ? 0.0 : found[found.size() / 2];
    }

private:
    std::vector<std::uint8_t> m_rgb;
};

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class StageReadability : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!skytest::WindowTestsRun()) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        window = skytest::OpenHiddenGlWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr);
        renderer = sky::GlRenderer::create(sky::desktopGlSurface(*window));
        ASSERT_NE(renderer, nullptr);
        arena = std::make_unique<skytest::StageBase>(
            [](sky::World&) { DataHolder::GameStage(GetParam()); });
        arena->advance(9.6f); // the camera has come down, no robot has come yet
    }

    Picture photograph() {
        renderer->render(arena->world.render().buildDrawList(sky::Camera::main(arena->world)));
        std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return Picture(std::move(rgb));
    }

    sky::Vec2 onScreen(sky::Vec3 world) {
        return sky::Vec2(sky::Camera::main(arena->world)->worldToScreenPoint(world));
    }
    // Pixels a world length spans at a point.
    float pixelsAcross(sky::Vec3 at, float length) {
        const sky::Vec3 right = sky::Camera::main(arena->world)->transform().right();
        return glm::length(onScreen(at + right * length) - onScreen(at));
    }

    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<sky::GlRenderer> renderer;
    std::unique_ptr<skytest::StageBase> arena;
};

TEST_P(StageReadability, ShotsCoresAndTheCharacterStandOutFromTheFloor) {
    const sky::Vec3 character = DataHolder::player01->transform().position();
    skylorn::ObjPool& pool = *arena->pool;
    // Flying across the view, so the trails lie beside the shots, not over them.
    pool.ActivateShootBall01(character + sky::Vec3(-3.0f, 0.0f, 1.5f), {0.0f, 90.0f, 0.0f}, 1, 1);
    pool.ActivateShootBall02(character + sky::Vec3(3.0f, 0.0f, 1.5f), {0.0f, -90.0f, 0.0f}, 5, 2);
    pool.ActivateCoreBall(character + sky::Vec3(0.0f, 0.0f, -2.5f));
    arena->step(12);
    const Picture picture = photograph();

    struct Subject {
        const char* name;
        sky::Vec3 centre;
        float body;     // world radius whose inner part is measured
        float rimReach; // how far out (world) the subject's rim and glow still reach
    };
    const sky::SceneObject& shot01 = pool.l_shoot01.at(0)->child("ball");
    const sky::SceneObject& shot02 = pool.l_shoot02.at(0)->child("ball");
    const sky::SceneObject& core = pool.l_coreBall.at(0)->child("core");
    const Subject subjects[] = {
        {"the first kind of shot", shot01.transform().position(), 0.1f, 0.55f},
        {"the homing shot", shot02.transform().position(), 0.11f, 0.6f},
        {"the energy core", core.transform().position(), 0.3f, 0.8f},
    };
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.name);
        const sky::Vec2 at = onScreen(s.centre);
        const float unit = pixelsAcross(s.centre, 1.0f);
        const double body = picture.medianLuminance(at, 0.0f, s.body * unit);
        const double floor =
            picture.medianLuminance(at, s.rimReach * unit, (s.rimReach + 0.6f) * unit);
        EXPECT_GE(ContrastRatio(body, floor), kLeast)
            << "stage " << GetParam() + 1 << ": luminance " << body << " on a floor of " << floor
            << " at " << at.x << "," << at.y;
    }

    // The light characters read by the dark rim they stand in: it parts them from the floor
    // as well as from themselves.
    const sky::Vec3 body = character + sky::Vec3(0.0f, 0.1f, 0.0f);
    const sky::Vec2 at = onScreen(body);
    const float unit = pixelsAcross(body, 1.0f);
    const double inside = picture.medianLuminance(at, 0.0f, 0.2f * unit);
    const double rim = picture.medianLuminance(at, 0.32f * unit, 0.55f * unit);
    const double floor = picture.medianLuminance(at, 1.0f * unit, 1.6f * unit);
    EXPECT_GE(ContrastRatio(inside, rim), kLeast)
        << "stage " << GetParam() + 1 << ": the character " << inside << " in a rim of " << rim;
    EXPECT_GE(ContrastRatio(rim, floor), kLeast)
        << "stage " << GetParam() + 1 << ": the rim " << rim << " on a floor of " << floor;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageReadability, testing::Values(0, 1, 2));

} // namespace
