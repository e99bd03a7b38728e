#pragma once

#include "arena_control/UnsavedNotice.h"

#include <array>
#include <string_view>

namespace sky {
class ClipLibrary;
class World;
} // namespace sky

namespace skylorn {

inline constexpr std::string_view kStageBaseScene = "scene_stageBase";

// What the arena is built from: templates and clips by name, from the template files in
// assets/templates/ and assets/stages/, read once per world.
struct ArenaContent {
    static constexpr std::array<std::string_view, 3> kStages{"stage_01", "stage_02", "stage_03"};
    static constexpr std::array<std::string_view, 8> kCharacters{
        "char_01", "char_02", "char_03", "char_04", "char_05", "char_06", "char_07", "char_08"};
    static constexpr std::string_view kPlayer = "player01"; // the root the models stand under
    static constexpr std::array<std::string_view, 3> kIntroClips{
        "cam_intro_stage01", "cam_intro_stage02", "cam_intro_stage03"};
};

// The arena: "Game_Manager" with InGame_Navigation, SpawnBots_Core, ObjPool and
// SpawnPoint_Manager; the groups; the main camera with its follow and introduction; the
// character with its eight models, controls, life and display; the menus. The controller
// then places the stage of DataHolder::GameStage and starts the first round. The clips
// library must outlive the scene.
void BuildStageBaseScene(sky::World& world, const sky::ClipLibrary& clips);

// Every template file of the arena, unless the world has read them already (a scene loaded
// before): the main menu's showcase reads the characters from them too.
void LoadArenaTemplates(sky::World& world, const sky::ClipLibrary& clips);

// The clips of assets/clips/ (but the suite's own test_clips.json), read once per world.
const sky::ClipLibrary& ArenaClips(sky::World& world);

} // namespace skylorn
