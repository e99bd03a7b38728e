/*
 * These tests load the real player display templates into an arena scene and check how the pieces
 * look and switch. The fixture wires a character to pieces from the template file, then the tests
 * feed pooled objects straight to its life component and read back which pieces are on, what the
 * label says and where things land on screen. The last test does without the fixture: it writes
 * its own small template files, loads them and compares the component fields with the values
 * written.
 */
#include "arena/ObjPool.h"
#include "arena/arena_fixture.h"
#include "arena_control/GUI_PointText.h"
#include "engine/anim/clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "hud/IconPulse.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "scenes/GameComponents.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using sky::Vec3;
using skylorn::Character_Life;
using skylorn::DataHolder;

// The environment variable is read at run time and wins; the directory compiled into the test
// serves only when the variable is unset.
fs::path assetRoot() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? fs::path(dir) : fs::path(SKYLORN_ASSET_DIR);
}

// The arena scene's character wired as the arena's builder does it: its shield pieces, the
// joystick and the in-round display all come from the template file.
class PlayerHudTemplates : public ::testing::Test {
protected:
    // The order matters: the file is loaded before any template is asked for by name, and the
    // camera is placed before the joystick and the display are made as its children, since their
    // screen positions follow from it.
    PlayerHudTemplates() {
        sky::World& world = scene.world;
        loader.loadFile(assetRoot() / "templates" / "player_hud.json");

        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({30.0f, 26.2f, 5.0f});
        cameraObject.transform().setEulerAngles({55.0f, 0.0f, 0.0f});
        camera = &cameraObject.addComponent<sky::Camera>();
        joystick = &world.instantiate(world.templateNamed("joystick_sprite"), &cameraObject);
        gui = &world.instantiate(world.templateNamed("inGameGUI"), &cameraObject);

        sky::SceneObject& character = *scene.character;
        // The character stays off while components are added and their pointers filled in, so it
        // is switched on only once the wiring is complete.
        character.setActive(false);
        bubble = &world.instantiate(world.templateNamed("shield_bubble"), &character);
        breakFx = &world.instantiate(world.templateNamed("shield_break"), &character);
        layers = &world.instantiate(world.templateNamed("shield_layers"), &character);
        character.addComponent<skylorn::Controls>().joystickSprite = joystick;
        life = &character.addComponent<Character_Life>();
        life->shieldObjIn = bubble;
        life->shieldObjOut = breakFx;
        life->inGameGUI = gui;
        life->scorePUpIcon = &gui->child("score_icon");
        life->particleShieldOn = {&bubble->component<sky::ParticleSystem>(),
                                  &layers->component<sky::ParticleSystem>()};
        // The shadow label goes first and the readable one second; the shield test reads its text
        // from the second.
        life->pointCounter = {&gui->child("score_shadow").component<sky::TextLabel>(),
                              &gui->child("score").component<sky::TextLabel>()};
        life->audioSource = &character.addComponent<sky::SoundEmitter>();
        character.setActive(true);
        // Each test therefore starts a tenth of a second into the scene, not at the moment of
        // activation.
        scene.advance(0.1f);
    }

    // Each core is spawned and then handed to the life by a direct call, so no collision has to
    // happen. The last list entry is taken to be the ball just activated.
    void collect(int cores) {
        for (int i = 0; i < cores; ++i) {
            scene.objPool->ActivateCoreBall({31.0f, 0.0f, 21.0f});
            life->OnTouched(*scene.objPool->l_coreBall.back());
        }
    }

    // The result is in pixels, comparable with the camera's pixel width and height; the depth is
    // dropped.
    sky::Vec2 onScreen(const sky::SceneObject& object) const {
        return sky::Vec2(camera->worldToScreenPoint(object.transform().position()));
    }

    // Members are built in declaration order: the loader takes the scene's world and the clip
    // library, and the camera object is created in that world, so both must stay below what they
    // use.
    skytest::ArenaScene scene;
    sky::ClipLibrary clips;
    sky::TemplateLoader loader{scene.world, clips, skylorn::GameComponents(), assetRoot()};
    sky::SceneObject& cameraObject = scene.world.createObject("Main Camera");
    sky::Camera* camera = nullptr;
    sky::SceneObject* joystick = nullptr;
    sky::SceneObject* gui = nullptr;
    sky::SceneObject* bubble = nullptr;
    sky::SceneObject* breakFx = nullptr;
    sky::SceneObject* layers = nullptr;
    Character_Life* life = nullptr;
};

TEST_F(PlayerHudTemplates, TheJoystickIsATexturedSpriteHiddenUntilASchemeShowsIt) {
    const auto& sprite = joystick->component<sky::SpriteRenderer>();
    ASSERT_NE(sprite.texture, nullptr);
    EXPECT_FALSE(sprite.enabled());
    // A tenth of the width serves for both axes, so the joystick sits equally far from the left
    // and bottom edges: a view 1000 pixels wide expects it at (100, 100), whatever the height.
    const float inset = 0.1f * float(camera->pixelWidth());
    EXPECT_NEAR(glm::distance(onScreen(*joystick), sky::Vec2(inset, inset)), 0.0f, 0.01f);
    EXPECT_EQ(joystick->childCount(), 0u) << "a child would stay visible when it hides";
}

TEST_F(PlayerHudTemplates, TheScoreAndItsIconSitAtTheTopRight) {
    const float w = float(camera->pixelWidth());
    const float h = float(camera->pixelHeight());
    for (const char* name : {"score", "score_shadow", "score_icon"}) {
        SCOPED_TRACE(name);
        const sky::Vec2 at = onScreen(gui->child(name));
        // The lower bounds put each piece in the right fifth and top tenth of the view; the upper
        // bounds keep its pivot on the screen.
        EXPECT_GT(at.x, 0.8f * w);
        EXPECT_GT(at.y, 0.9f * h);
        EXPECT_LT(at.x, w);
        EXPECT_LT(at.y, h);
    }
}

TEST_F(PlayerHudTemplates, AShieldComesAndGoesThroughTheTemplatePieces) {
    sky::SceneObject& icon = gui->child("score_icon");
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_FALSE(breakFx->activeSelf());
    EXPECT_FALSE(icon.component<skylorn::IconPulse>().enabled());

    // Five cores are enough to raise the shield, and the label counts them one by one up to 5.
    collect(5);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_TRUE(layers->activeSelf());
    EXPECT_TRUE(icon.component<skylorn::IconPulse>().enabled());
    EXPECT_EQ(gui->child("score").component<sky::TextLabel>().text(), "5");
    scene.advance(1.0f);
    EXPECT_GT(bubble->component<sky::ParticleSystem>().particleCount(), 0);
    // Up to one live particle is accepted here, none included, whereas the bubble must have some.
    EXPECT_LE(layers->component<sky::ParticleSystem>().particleCount(), 1);

    // The hit is also delivered by hand, with 3 and 33 as the shooter's type and id. The shield
    // takes it: the bubble goes off and the break effect comes on within the same call.
    scene.objPool->ActivateShootBall01({30.0f, 0.0f, 19.0f}, Vec3(0.0f), 3, 33);
    life->OnTouched(*scene.objPool->l_shoot01.back());
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_TRUE(breakFx->activeSelf());
    scene.advance(1.0f);
    EXPECT_FALSE(breakFx->activeSelf()) << "the flash puts itself away";
}

TEST(PlayerComponents, HelpersReadTheirSettingsAndRejectMisspeltOnes) {
    const fs::path file = fs::temp_directory_path() / "skylorn_player_components.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(file) << R"({ "templates": [
        { "name": "pulse", "components": [ { "type": "IconPulse", "scaleOriginal": 2,
          "scaleMin": 0.5, "scaleMax": 3, "scaleFactor": 4 } ] },
        { "name": "label", "components": [ { "type": "GUI_PointText", "percentWidth": 0.25,
          "percentHeight": 0.5 }, { "type": "LookAtCam" } ] } ] })";
    // The misspelt key has a file of its own, so the correct templates can load first in the same
    // world.
    const fs::path typo = fs::temp_directory_path() / "skylorn_player_components_typo.json";
    std::ofstream(typo) << R"({ "templates": [
        { "name": "typo", "components": [ { "type": "IconPulse", "scaleMaxx": 3 } ] } ] })";
    sky::World world;
    world.createObject("Main Camera").addComponent<sky::Camera>();
    sky::ClipLibrary clips;
    sky::TemplateLoader loader{world, clips, skylorn::GameComponents(), assetRoot()};
    loader.loadFile(file);

    const auto& pulse =
        world.instantiate(world.templateNamed("pulse")).component<skylorn::IconPulse>();
    EXPECT_FLOAT_EQ(pulse.scaleOriginal, 2.0f);
    EXPECT_FLOAT_EQ(pulse.scaleMin, 0.5f);
    EXPECT_FLOAT_EQ(pulse.scaleMax, 3.0f);
    EXPECT_FLOAT_EQ(pulse.scaleFactor, 4.0f);
    const auto& text =
        world.instantiate(world.templateNamed("label")).component<skylorn::GUI_PointText>();
    EXPECT_FLOAT_EQ(text.percentWidth, 0.25f);
    EXPECT_FLOAT_EQ(text.percentHeight, 0.5f);
    // The template leaves this key out, so the value seen here is the component's default.
    EXPECT_FALSE(text.relativeToObject);
    // Loading the bad file ends the process with code 3. The check runs that in a child process,
    // so the test itself carries on and removes both files.
    EXPECT_EXIT(loader.loadFile(typo), ::testing::ExitedWithCode(3),
                "IconPulse.*unknown key \"scaleMaxx\"");
    fs::remove(file);
    fs::remove(typo);
}

} // namespace
