#include "app/preview/MenuPreview.h"

#include "arena_control/InGame_Navigation.h"
#include "engine/render/text_label.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "menus/TextDocument.h"
#include "scenes/StageBaseScene.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

namespace skylorn {

std::optional<MenuPreview> ParseMenuPreview(std::string_view chosen) {
    MenuPreview preview;
    const auto [end, error] =
        std::from_chars(chosen.data(), chosen.data() + chosen.size(), preview.panel);
    if (error != std::errc() || preview.panel < InGame_Navigation::kRound ||
        preview.panel > InGame_Navigation::kPausePanel) {
        return std::nullopt;
    }
    std::string_view rest = chosen.substr(std::size_t(end - chosen.data()));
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

namespace {

// Opens the panel once the first round has been set up, and holds the world still.
class PanelPreview : public sky::Component {
public:
    MenuPreview shown;

    void update() override {
        if (m_opened) {
            return;
        }
        m_opened = true;
        auto& nav = world().object("Game_Manager").component<InGame_Navigation>();
        DataHolder::GamePaused(shown.panel == InGame_Navigation::kPausePanel);
        DataHolder::GameOver(!DataHolder::GamePaused());
        DataHolder::CanControl(false);
        world().setTimeScale(0.0f);
        nav.gameOverScore->setText("27");
        if (DataHolder::GameOver()) {
            // As the game over leaves the settings rows: no resume, and back instead of quit.
            nav.m_PauseSettings[0]->sceneObject().setActive(false);
            nav.m_Settings.back()->setText(nav.stringList[0]);
            ShowRoundDetails(nav);
        }
        nav.usingKeys = true;
        nav.NextMenu(shown.panel);
    }

private:
    // Two-digit counts of every robot type, and an unlock the round came close to.
    static void ShowRoundDetails(InGame_Navigation& nav) {
        nav.roundStartStatistics = DataHolder::op_Statistics;
        for (int type = 1; type <= 5; ++type) {
            DataHolder::op_Statistics[std::size_t(DataHolder::DestroyedIndex(type))] += 12;
        }
        nav.GameOverDetails(false);
    }

    bool m_opened = false;
};

} // namespace

void BuildMenuPreviewScene(sky::World& world, const MenuPreview& shown) {
    // The longest values each row can show, to see that they fit.
    DataHolder::op_Settings = DataHolder::FirstLaunchSettings("en", false);
    DataHolder::op_Settings[DataHolder::kLanguage] = shown.language;
    DataHolder::op_Settings[DataHolder::kControlScheme] = 1;
    DataHolder::op_Settings[DataHolder::kStartDelay] = 10;
    DataHolder::op_Options[DataHolder::kPowerUpChoice] = 4;
    DataHolder::TiltCenter({-0.12346f, -0.98765f});
    BuildStageBaseScene(world, ArenaClips(world));
    // Its longest values are for looking at, not for the player's store.
    world.object("Game_Manager").component<InGame_Navigation>().storesProgress = false;
    world.createObject("menu_preview").addComponent<PanelPreview>().shown = shown;
}

} // namespace skylorn
