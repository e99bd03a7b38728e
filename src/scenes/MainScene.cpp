/*
 * Sets a blue clear colour and builds a tagged main camera with one centred white text label under
 * it. The scene has no update logic of its own.
 */
#include "scenes/MainScene.h"

#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace skylorn {

void BuildMainScene(sky::World& world) {
    world.render().settings().clearColour = {0.16f, 0.3f, 0.55f, 1.0f};
    sky::SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<sky::Camera>();
    sky::SceneObject& line = world.createObject("txt_title", &camera);
    // The label is created with the camera passed in, so this offset is local: four units along z,
    // centred across the view.
    line.transform().setLocalPosition({0.0f, 0.0f, 4.0f});
    auto& text = line.addComponent<sky::TextLabel>("SKYLORN");
    text.characterSize = 0.6f;
    text.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    text.alignment = sky::TextAlignment::Centre;
    text.anchor = sky::TextAnchor::MiddleCentre;
}

} // namespace skylorn
