/*
 * Maps the names and fields written in template files onto the arena's component classes.
 * RegisterArenaControlComponents binds each class under a string and then lists its fields;
 * InGame_Navigation has so many that four helpers add to one binding. The string is what scene
 * data says and the member pointer is where the value goes, so a member can be renamed freely, but
 * a changed string no longer matches existing data. For InsertStageData and Shadow_Manager, keys
 * such as "spawnPoints" and "s_shadowReceiver" fill path members, which awake later resolves into
 * the pointers of the same name.
 */
#include "arena_control/arena_control_components.h"

#include "arena_control/Camera_InGame.h"
#include "arena_control/FirstPlayGuide.h"
#include "arena_control/GUI_PointText.h"
#include "arena_control/InGame_Navigation.h"
#include "arena_control/InsertStageData.h"
#include "arena_control/LookAtCam.h"
#include "arena_control/Shadow_Manager.h"
#include "arena_control/UnsavedNotice.h"
#include "arena_control/obj_shadow_foot.h"
#include "engine/collision/box_collider.h"
#include "engine/content/component_registry.h"
#include "engine/render/light.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "hud/RefusalShake.h"
#include "state/RoundResults.h"

namespace skylorn {

namespace {

using Nav = InGame_Navigation;

// Everything the controller walks by position is there in full, so that it need not ask.
void BindPanels(sky::ComponentBinding<Nav>& binding) {
    // In this chain .entries and .required qualify the field named just before them, so a new
    // field goes after the previous one's qualifiers, not between them. m_Settings is sized from
    // kSettingRows plus 2, while settingValues in BindLabels has exactly kSettingRows: with 6 rows
    // that would be 8 entries here and 6 there. Changing kSettingRows therefore changes what
    // templates must supply in both lists.
    binding.field("m_Menus", &Menu_Navigation::m_Menus)
        .entries(10)
        .required()
        .field("m_Pointer", &Menu_Navigation::m_Pointer)
        .required()
        .field("m_Arrows", &Menu_Navigation::m_Arrows)
        .entries(14)
        .required()
        .field("m_GameOver", &Nav::m_GameOver)
        .entries(6)
        .required()
        .field("m_Stats", &Nav::m_Stats)
        .entries(3)
        .required()
        .field("m_Settings", &Nav::m_Settings)
        .entries(std::size_t(Nav::kSettingRows) + 2)
        .required()
        .field("m_Options", &Nav::m_Options)
        .entries(4)
        .required()
        .field("m_PowerUps", &Nav::m_PowerUps)
        .entries(2)
        .required()
        .field("m_Characters", &Nav::m_Characters)
        .entries(2)
        .required()
        .field("m_Robots", &Nav::m_Robots)
        .entries(2)
        .required()
        .field("m_Ask", &Nav::m_Ask)
        .entries(2)
        .required()
        .field("inGameScore", &Nav::inGameScore)
        .required();
}

// Every field here is required, so a template has to supply each label, even one that is seldom on
// screen. Adding a required field means that existing templates need the new entry as well.
void BindLabels(sky::ComponentBinding<Nav>& binding) {
    binding.field("quitQuestion", &Nav::quitQuestion)
        .required()
        .field("leavingCaption", &Nav::leavingCaption)
        .required()
        .field("powerUpName", &Nav::powerUpName)
        .required()
        .field("powerUpText", &Nav::powerUpText)
        .required()
        .field("settingValues", &Nav::settingValues)
        .entries(std::size_t(Nav::kSettingRows))
        .required()
        .field("scoreCaption", &Nav::scoreCaption)
        .required()
        .field("gameOverScore", &Nav::gameOverScore)
        .required()
        .field("tiltHint", &Nav::tiltHint)
        .required()
        .field("panelTitle", &Nav::panelTitle)
        .required()
        .field("resumeCountdown", &Nav::resumeCountdown)
        .required()
        .field("stageBestText", &Nav::stageBestText)
        .required()
        .field("destroyedCaption", &Nav::destroyedCaption)
        .required()
        .field("destroyedCounts", &Nav::destroyedCounts)
        .entries(5)
        .required()
        .field("nextUnlockText", &Nav::nextUnlockText)
        .required()
        .field("nextUnlockKind", &Nav::nextUnlockKind)
        .required()
        .field("nextUnlockGoal", &Nav::nextUnlockGoal)
        .required()
        .field("powerUpLockText", &Nav::powerUpLockText)
        .required()
        .field("characterLockText", &Nav::characterLockText)
        .required()
        .field("skinLockText", &Nav::skinLockText)
        .required()
        .field("refusalShake", &Nav::refusalShake)
        .required();
}

// Unlike the other three groups, this one has fields that a template may leave out: skinMarker,
// skinIcons and roundPowerUpIcon carry no .required(), so code that uses them cannot count on
// their being set. The size of unlockNotices comes from RoundResults::kNoticeRows, which ties the
// template's rows to that constant rather than to a number written here.
void BindIcons(sky::ComponentBinding<Nav>& binding) {
    binding.field("unlockNotices", &Nav::unlockNotices)
        .entries(std::size_t(RoundResults::kNoticeRows))
        .required()
        .field("highScoreParticle", &Nav::highScoreParticle)
        .required()
        .field("powerUpMarker", &Nav::powerUpMarker)
        .required()
        .field("powerUpIcons", &Nav::powerUpIcons)
        .entries(5)
        .required()
        .field("characterLock", &Nav::characterLock)
        .required()
        .field("skinMarker", &Nav::skinMarker)
        .field("skinIcons", &Nav::skinIcons)
        .entries(5)
        .field("roundPowerUpIcon", &Nav::roundPowerUpIcon)
        .field("chars", &Nav::chars)
        .entries(9)
        .required()
        .field("showcaseLight", &Nav::showcaseLight)
        .required();
}

// The counts go with lists in BindIcons but are not all equal to them: powerUpPictures has 5
// entries like powerUpIcons, whereas skinPictures has 4 against the 5 of skinIcons. Check both
// helpers before changing either number.
void BindPictures(sky::ComponentBinding<Nav>& binding) {
    binding.field("lockPicture", &Nav::lockPicture)
        .required()
        .field("powerUpPictures", &Nav::powerUpPictures)
        .entries(5)
        .required()
        .field("skinPictures", &Nav::skinPictures)
        .entries(4)
        .required()
        .field("noticePictures", &Nav::noticePictures)
        .entries(4)
        .required()
        .field("botTextures", &Nav::botTextures)
        .entries(5)
        .required()
        .field("lockedMaterial", &Nav::lockedMaterial)
        .required();
}

// The binding is kept in a local and passed by reference, so that all four helpers extend the same
// one. Which helper a field sits in makes no difference to its key; the split is only for reading.
void BindInGameNavigation(sky::ComponentRegistry& registry) {
    auto binding = registry.bind<Nav>("InGame_Navigation");
    BindPanels(binding);
    BindLabels(binding);
    BindIcons(binding);
    BindPictures(binding);
}

} // namespace

void RegisterArenaControlComponents(sky::ComponentRegistry& registry) {
    // No fields follow for these two. UnsavedNotice finds its camera on its own object and creates
    // its label in awake, so a template only has to name the component.
    registry.bind<LookAtCam>("LookAtCam");
    registry.bind<UnsavedNotice>("UnsavedNotice");
    // Screen mode only: a guide is another object, which only a scene builder can hand over.
    registry.bind<GUI_PointText>("GUI_PointText")
        .field("percentWidth", &GUI_PointText::percentWidth)
        .field("percentHeight", &GUI_PointText::percentHeight);
    registry.bind<Camera_InGame>("Camera_InGame").field("camPosY", &Camera_InGame::camPosY);
    BindInGameNavigation(registry);
    // The number of pictures follows kHints, so adding a hint also calls for another picture in
    // the template.
    registry.bind<FirstPlayGuide>("FirstPlayGuide")
        .field("panel", &FirstPlayGuide::panel)
        .required()
        .field("backing", &FirstPlayGuide::backing)
        .required()
        .field("hintText", &FirstPlayGuide::hintText)
        .required()
        .field("hideText", &FirstPlayGuide::hideText)
        .required()
        .field("picture", &FirstPlayGuide::picture)
        .required()
        .field("pictures", &FirstPlayGuide::pictures)
        .entries(std::size_t(FirstPlayGuide::kHints))
        .required();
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
    // hierarquia is the path that start tries below each ancestor in turn, nearest first, and it
    // is not required here: a path that finds no leg is reported only when the component starts.
    // rotYplus is in degrees and is added to the leg's yaw, so a leg at 30 with a value of 90
    // turns the shade to 120.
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
