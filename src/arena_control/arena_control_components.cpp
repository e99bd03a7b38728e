#include "arena_control/arena_control_components.h"

#include "arena_control/Camera_InGame.h"
#include "arena_control/GUI_PointText.h"
#include "arena_control/InGame_Navigation.h"
#include "arena_control/InsertStageData.h"
#include "arena_control/LookAtCam.h"
#include "arena_control/Shadow_Manager.h"
#include "arena_control/UnsavedNotice.h"
#include "arena_control/obj_shadow_foot.h"
#include "engine/content/component_registry.h"

namespace skylorn {

void RegisterArenaControlComponents(sky::ComponentRegistry& registry) {
    registry.bind<LookAtCam>("LookAtCam");
    registry.bind<UnsavedNotice>("UnsavedNotice");
    // Screen mode only: a guide is another object, which only a scene builder can hand over.
    registry.bind<GUI_PointText>("GUI_PointText")
        .field("percentWidth", &GUI_PointText::percentWidth)
        .field("percentHeight", &GUI_PointText::percentHeight);
    registry.bind<Camera_InGame>("Camera_InGame").field("camPosY", &Camera_InGame::camPosY);
    registry.bind<InGame_Navigation>("InGame_Navigation");
    // The stage's own objects by their paths below the stage's root.
    registry.bind<InsertStageData>("InsertStageData")
        .field("spawnPoints", &InsertStageData::spawnPointPaths)
        .field("envLightColor", &InsertStageData::envLightColor)
        .field("fogColor", &InsertStageData::fogColor)
        .field("fogMinDist", &InsertStageData::fogMinDist)
        .field("fogMaxDist", &InsertStageData::fogMaxDist)
        .field("meshTree", &InsertStageData::meshTreePath)
        .field("colTransf", &InsertStageData::colTransfPath)
        .field("mainLight", &InsertStageData::mainLightPath)
        .field("matShadow", &InsertStageData::matShadow)
        .field("shadowColor", &InsertStageData::shadowColor);
    registry.bind<obj_shadow_foot>("obj_shadow_foot")
        .field("rotYplus", &obj_shadow_foot::rotYplus)
        .field("hierarquia", &obj_shadow_foot::hierarquia);
    // Its projectors and receivers by their paths below "group_shadows"; the character
    // models and the chicks are other objects, which the scene builder hands over.
    registry.bind<Shadow_Manager>("Shadow_Manager")
        .field("char_projectorScript", &Shadow_Manager::charProjectorPath)
        .field("bot_projectorScript", &Shadow_Manager::botProjectorPaths)
        .field("chick_projectorScript", &Shadow_Manager::chickProjectorPaths)
        .field("s_shadowReceiver", &Shadow_Manager::receiverPaths);
}

} // namespace skylorn
