#include "arena_control/arena_control_components.h"

#include "arena_control/GUI_PointText.h"
#include "arena_control/IconPulse.h"
#include "arena_control/InsertStageData.h"
#include "arena_control/LookAtCam.h"
#include "engine/content/component_registry.h"
#include "engine/content/properties.h"
#include "engine/scene/scene_object.h"

#include <string>
#include <string_view>

namespace skylorn {

void RegisterArenaControlComponents(sky::ComponentRegistry& registry) {
    registry.add("IconPulse",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"scaleOriginal", "scaleMax", "scaleMin", "scaleFactor"});
                     auto& pulse = object.addComponent<IconPulse>();
                     pulse.scaleOriginal = p.getFloat("scaleOriginal", pulse.scaleOriginal);
                     pulse.scaleMax = p.getFloat("scaleMax", pulse.scaleMax);
                     pulse.scaleMin = p.getFloat("scaleMin", pulse.scaleMin);
                     pulse.scaleFactor = p.getFloat("scaleFactor", pulse.scaleFactor);
                     return pulse;
                 });
    registry.add("InsertStageData",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"spawnPoints", "envLightColor", "fogColor", "fogMinDist",
                                  "fogMaxDist", "meshTree", "colTransf", "mainLight",
                                  "shadowColor"});
                     auto& stage = object.addComponent<InsertStageData>();
                     stage.paths.spawnPoints = p.getStrings("spawnPoints");
                     stage.envLightColor = p.getColour("envLightColor", stage.envLightColor);
                     stage.fogColor = p.getColour("fogColor", stage.fogColor);
                     stage.fogMinDist = p.getInt("fogMinDist", stage.fogMinDist);
                     stage.fogMaxDist = p.getInt("fogMaxDist", stage.fogMaxDist);
                     stage.paths.meshTree = p.getString("meshTree");
                     stage.paths.colTransf = p.getString("colTransf");
                     stage.paths.mainLight = p.getString("mainLight");
                     stage.shadowColor = p.getColour("shadowColor", stage.shadowColor);
                     return stage;
                 });
    registry.add("LookAtCam",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({});
                     return object.addComponent<LookAtCam>();
                 });
    registry.add("GUI_PointText",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"percentWidth", "percentHeight"});
                     auto& text = object.addComponent<GUI_PointText>();
                     text.percentWidth = p.getFloat("percentWidth", text.percentWidth);
                     text.percentHeight = p.getFloat("percentHeight", text.percentHeight);
                     return text;
                 });
}

} // namespace skylorn
