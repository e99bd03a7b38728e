#include "scenes/ShowcaseScene.h"

#include "engine/light_projector.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/render_scene.h"
#include "engine/scene_object.h"
#include "engine/shadow_receiver.h"
#include "engine/sprite_renderer.h"
#include "engine/text_label.h"
#include "engine/world.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ShowcaseSceneTest : public testing::Test {
protected:
    ShowcaseSceneTest() {
        skylorn::AddGameScenes(world);
        world.loadSceneNow(skylorn::kFirstScene);
        world.step(1.0f / 60.0f);
    }

    int renderersWithShader(std::string_view shader) {
        const auto& renderers = world.render().meshRenderers();
        return int(std::count_if(renderers.begin(), renderers.end(), [&](const auto* r) {
            return r->sharedMaterial() && r->sharedMaterial()->shader().name() == shader;
        }));
    }

    sky::World world;
};

// The window smoke test photographs this scene to prove every kind of drawable draws.
TEST_F(ShowcaseSceneTest, HoldsEveryKindOfDrawable) {
    const sky::RenderScene& scene = world.render();
    EXPECT_GT(renderersWithShader("Customizado/Toon Bump Specular"), 0);
    EXPECT_GT(renderersWithShader("Customizado/BG_Unlit_texture_color"), 0);
    EXPECT_TRUE(scene.settings().fog);
    EXPECT_NE(scene.mainLight(), nullptr);
    EXPECT_FALSE(scene.sprites().empty());
    EXPECT_FALSE(scene.particleSystems().empty());
    ASSERT_FALSE(scene.receivers().empty());
    EXPECT_TRUE(scene.receivers().front()->receiving());
    ASSERT_FALSE(scene.projectors().empty());
    EXPECT_TRUE(std::all_of(scene.projectors().begin(), scene.projectors().end(),
                            [](const sky::LightProjector* p) { return p->casting(); }));
    ASSERT_NE(world.find("player01"), nullptr);
}

TEST_F(ShowcaseSceneTest, ItsTextsCarryTheLettersOfTheFiveLanguages) {
    std::string all;
    for (const sky::TextLabel* label : world.render().labels()) {
        all += label->text();
    }
    for (const char* letters : {"ã", "ç", "ó", "É", "à"}) {
        EXPECT_NE(all.find(letters), std::string::npos) << letters;
    }
}

TEST_F(ShowcaseSceneTest, TheTrackScrollsAndTheCoreSparkles) {
    const sky::SceneObject& track = world.object("bot_tracked/obj_track");
    const sky::MeshRenderer& renderer = track.component<sky::MeshRenderer>();
    const sky::Vec2 before = renderer.sharedMaterial()->textureOffset("_MainTex");
    world.advance(0.5f);
    EXPECT_NE(renderer.sharedMaterial()->textureOffset("_MainTex"), before);
    EXPECT_GT(world.object("coreBall").component<sky::ParticleSystem>().particleCount(), 0);
}

} // namespace
