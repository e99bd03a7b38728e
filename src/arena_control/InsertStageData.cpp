/*
 * Resolves the paths in a stage's template into pointers, then hands those and the stage's look to
 * the rest of the arena. awake fills spawnPoints, meshTree, colTransf and mainLight; onEnable only
 * reads them, so awake has to come first. The render settings belong to the whole scene, so the
 * stage enabled last decides the ambient light and fog.
 */
#include "arena_control/InsertStageData.h"

#include "arena/SpawnPoint_Manager.h"
#include "arena_control/InGame_Navigation.h"
#include "arena_control/Shadow_Manager.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/render/render_settings.h"
#include "state/DataHolder.h"

namespace skylorn {

InsertStageData::InsertStageData() : matShadow(sky::Material::create("Skylorn/Projected Shadow")) {}

void InsertStageData::awake() {
    const sky::SceneObject& stage = sceneObject();
    for (const std::string& path : spawnPointPaths) {
        spawnPoints.push_back(&stage.child(path));
    }
    if (!meshTreePath.empty()) {
        sky::SceneObject& surface = stage.child(meshTreePath);
        meshTree = surface.component<sky::MeshRenderer>().mesh();
        colTransf = &surface.transform();
    }
    // Comes after the meshTree block because a path given here replaces the transform that block
    // set.
    if (!colTransfPath.empty()) {
        colTransf = &stage.child(colTransfPath).transform();
    }
    if (!mainLightPath.empty()) {
        mainLight = &stage.child(mainLightPath).component<sky::Light>();
    }
}

void InsertStageData::onEnable() {
    sky::SceneObject& gameManager = world().object("Game_Manager");
    gameManager.component<SpawnPoint_Manager>().spawnPointList = spawnPoints;
    gameManager.component<InGame_Navigation>().stageLight = mainLight;

    sky::RenderSettings& look = world().render().settings();
    look.ambientLight = envLightColor;
    look.fog = true;
    look.fogColour = fogColor;
    look.fogStart = float(fogMinDist);
    look.fogEnd = float(fogMaxDist);
    // Past the backdrop the view shows the fog's colour, as the fog would.
    look.clearColour = fogColor;

    // Two separate conditions: the setting must be 0, and the scene must have a manager, since
    // ShadowManager can return null.
    if (DataHolder::op_Settings[0] == 0) {
        if (Shadow_Manager* shadows = ShadowManager(world())) {
            shadows->InsertMeshTree(meshTree, colTransf);
            shadows->InsertMainLight(mainLight);
        }
    }

    // Outside the branch above, so the material gets the stage's colour even when no manager was
    // wired.
    matShadow->setColour(sky::Material::kShadowColour, shadowColor);
}

} // namespace skylorn
