#pragma once

#include "engine/scene/component.h"

#include <array>
#include <string>
#include <vector>

namespace sky {
class ClipPlayer;
class SceneObject;
class SoundEmitter;
} // namespace sky

namespace skylorn {

// Three chicks that trot after the character: each heads for its own point that moves with
// the character, slowing as it nears it and turning smoothly, always walking the way it faces.
// Their trots start out of step; their shadows and their peeping come and go with them.
class Pintinho_AI : public sky::Component {
public:
    static constexpr const char* kTrotClip = "chr_pintinho";
    static constexpr float kSlowing = 1.25f; // speed per unit of distance left
    static constexpr float kVolume = 0.075f; // of the effects volume

    std::array<sky::SceneObject*, 3> targetPoint{};
    std::array<sky::SceneObject*, 3> pintinhos{};
    std::array<float, 3> moveSpeed{4.0f, 5.0f, 4.5f};
    std::array<float, 3> lookSpeed{3.5f, 2.5f, 3.0f};
    std::array<float, 3> animTime{0.66f, 0.0f, 0.33f};
    std::array<sky::ClipPlayer*, 3> c_Animation{};
    sky::SoundEmitter* c_audio = nullptr;
    std::vector<sky::SceneObject*> shadowProjector;

    // Scene data names the chicks by their paths below the group, whose clip players are
    // found on them, and the peeping's sound file, which loops on the group's own emitter.
    std::vector<std::string> chickPaths;
    std::string soundFile;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace skylorn
