#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Makes the on-screen helpers available to template files by their class names:
// "IconPulse" ("scaleOriginal", "scaleMax", "scaleMin", "scaleFactor"), "InsertStageData"
// ("spawnPoints", "meshTree", "colTransf" and "mainLight" as paths below its object,
// "envLightColor", "fogColor", "fogMinDist", "fogMaxDist", "shadowColor"), "LookAtCam" and
// "GUI_PointText" ("percentWidth", "percentHeight"; screen mode, since a guide is another
// object that only a scene builder can hand over).
void RegisterArenaControlComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
