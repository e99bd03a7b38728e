#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class Light;
class Material;
class Mesh;
class SceneObject;
class Transform;
} // namespace sky

namespace skylorn {

// Carried by each stage template: when the stage is placed it hands the arena its spawn
// points and main light and sets the scene's ambient light, fog and shadow colour.
class InsertStageData : public sky::Component {
public:
    std::vector<sky::SceneObject*> spawnPoints;
    sky::Color envLightColor{0.4f, 0.4f, 0.45f, 1.0f};
    sky::Color fogColor{0.5f, 0.6f, 0.7f, 1.0f};
    int fogMinDist = 0;
    int fogMaxDist = 300;
    std::shared_ptr<const sky::Mesh> meshTree; // the surface projected shadows fall on
    sky::Transform* colTransf = nullptr;       // places meshTree
    sky::Light* mainLight = nullptr;
    std::shared_ptr<sky::Material> matShadow; // what the stage's projected shadows draw with
    sky::Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // Scene data names the stage's own objects by their paths below the object carrying this
    // component; they are looked up once the whole stage is built, before its first activation.
    std::vector<std::string> spawnPointPaths;
    std::string meshTreePath;  // an object with a MeshRenderer, whose mesh is the tree
    std::string colTransfPath; // empty: the meshTree object's own transform
    std::string mainLightPath; // an object with a Light

    InsertStageData();

    void awake() override;
    void onEnable() override;
};

} // namespace skylorn
