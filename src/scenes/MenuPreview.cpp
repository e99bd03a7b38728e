/*
 * Shows one arena panel over the showcase scene, for a look at its layout. The choice comes from
 * an environment variable, parsed into a panel number and an optional language. The scene then
 * sets DataHolder to a paused or finished game with wide values in the rows, wires the controller
 * while its object is inactive, wakes it, and sends it to the panel.
 */
#include "scenes/MenuPreview.h"

#include "arena_control/InGame_Navigation.h"
#include "core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/TextDocument.h"
#include "scenes/ArenaMenus.h"
#include "scenes/ShowcaseScene.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace skylorn {

std::optional<MenuPreview> ParseMenuPreview(std::string_view chosen) {
    MenuPreview preview;
    // from_chars skips no leading space, so " 3" names nothing; end marks where the language code
    // may begin.
    const auto [end, error] =
        std::from_chars(chosen.data(), chosen.data() + chosen.size(), preview.panel);
    if (error != std::errc() || preview.panel < InGame_Navigation::kRound ||
        preview.panel > InGame_Navigation::kPausePanel) {
        return std::nullopt;
    }
    std::string_view rest = chosen.substr(std::size_t(end - chosen.data()));
    // With nothing but spaces left, find_first_not_of gives npos, which min cuts to the length, so
    // "3  " counts as a panel alone.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.empty()) {
        return preview;
    }
    const auto& codes = TextDocument::languages;
    const auto code = std::find(codes.begin(), codes.end(), rest);
    if (code == codes.end()) {
        return std::nullopt;
    }
    preview.language = int(code - codes.begin());
    return preview;
}

void BuildMenuPreviewScene(sky::World& world) {
    BuildShowcaseScene(world);
    for (const char* sign : {"txt_title", "txt_play", "icon_score"}) {
        world.object(sign).setActive(false); // the panel reads alone
    }
    const char* chosen = std::getenv("SKYLORN_MENU_PREVIEW");
    // An unset variable is read as empty text, which fails to parse, so the warning is logged and
    // a default MenuPreview is shown.
    const std::optional<MenuPreview> preview = ParseMenuPreview(chosen ? chosen : "");
    if (!preview) {
        sky::logWarning(std::string("SKYLORN_MENU_PREVIEW=") + (chosen ? chosen : "") +
                        " names no panel (\"0\" to \"9\", then a language code)");
    }
    const MenuPreview shown = preview.value_or(MenuPreview{});
    // The longest values each row can show, to see that they fit.
    DataHolder::op_Settings = DataHolder::FirstLaunchSettings("en", false);
    DataHolder::op_Settings[1] = shown.language;
    DataHolder::op_Settings[4] = 1;
    DataHolder::op_Settings[6] = 10;
    DataHolder::op_Options[0] = 4;
    DataHolder::TiltCenter({-0.12346f, -0.98765f});
    // Exactly one of the two states is on: the pause panel shows a paused game, and any other
    // panel a finished one.
    DataHolder::GamePaused(shown.panel == InGame_Navigation::kPausePanel);
    DataHolder::GameOver(!DataHolder::GamePaused());
    DataHolder::CanControl(false);

    sky::SceneObject& manager = world.createObject("Game_Manager");
    manager.setActive(false);
    InGame_Navigation& nav = AddArenaMenus(world, manager, world.object("Main Camera"));
    nav.XmlFile = world.platform().assetDir / "texts" / "arena.xml";
    manager.setActive(true);
    nav.LanguageApply();
    nav.m_Text_ops[10]->setText("27");
    // op_Options[0] is 4 here, so icon 3 takes the place of icon 4 + 4 = 8.
    nav.m_Icons[3]->transform().setLocalPosition(
        nav.m_Icons[std::size_t(4 + DataHolder::op_Options[0])]->transform().localPosition());
    if (DataHolder::GameOver()) {
        // As the game over leaves the settings rows: no resume, and back instead of quit.
        nav.m_PauseSettings[0]->sceneObject().setActive(false);
        nav.m_Settings.back()->setText(nav.stringList[0]);
    }
    nav.usingKeys = true;
    nav.NextMenu(shown.panel);
}

} // namespace skylorn
