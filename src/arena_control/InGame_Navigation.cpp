#include "arena_control/InGame_Navigation.h"

#include "core/log.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/MenuFormat.h"
#include "menus/TextDocument.h"
#include "platform/game_services.h"
#include "platform/music_player.h"
#include "platform/sound_pool.h"
#include "player/Controls.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace skylorn {

namespace {

constexpr int kEffectsRow = 0;
constexpr int kMusicRow = 1;
constexpr int kSchemeRow = 2;
constexpr int kTiltRow = 3;
constexpr int kDelayRow = 4;
constexpr int kSettingRows = 5;
constexpr int kFirstArrowOfChoices = 8;

// Strings of the arena's document.
constexpr std::size_t kBackString = 0;
constexpr std::size_t kScoreCaption = 2;
constexpr std::size_t kGameOverButtons = 3;
constexpr std::size_t kResumeString = 8;
constexpr std::size_t kSettingButtons = 9;
constexpr std::size_t kSchemeNames = 15;
constexpr std::size_t kScoresButtons = 21;
constexpr std::size_t kOptionButtons = 23;
constexpr std::size_t kPowerUpButton = 26;
constexpr std::size_t kPowerUpNames = 28;
constexpr std::size_t kPowerUpTexts = 34;
constexpr std::size_t kQuitQuestion = 40;
constexpr std::size_t kYes = 41;
constexpr std::size_t kNo = 42;
constexpr std::size_t kLeavingCaption = 43;

int Clamped(int value, int setting) {
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[std::size_t(setting)];
    return std::clamp(value, limits.min, limits.max);
}

int Wrapped(int value, int setting) {
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[std::size_t(setting)];
    return value > limits.max ? limits.min : value < limits.min ? limits.max : value;
}

} // namespace

void InGame_Navigation::awake() {
    BuildMenuLists();
}

void InGame_Navigation::BuildMenuLists() {
    m_PauseSettings = m_Settings;
    if (!m_Settings.empty()) {
        m_Settings.erase(m_Settings.begin());
    }
    menuBtnList = {{},         m_GameOver,   m_Stats,  m_Settings, m_Options,
                   m_PowerUps, m_Characters, m_Robots, m_Ask,      m_PauseSettings};
}

void InGame_Navigation::update() {
    const bool roundRunning = !DataHolder::GameOver() && !DataHolder::GamePaused();
    if (roundRunning || changingMenu || unPausing) {
        PauseCheck();
    } else {
        MenuInput();
    }
}

void InGame_Navigation::PauseCheck() {
    if (!DataHolder::GamePaused() && DataHolder::CanControl() && !unPausing) {
        if (PauseRequested()) {
            Pause();
        }
        return;
    }
    if (unPausing && DataHolder::GamePaused()) {
        unPauseTime += time().unscaledDeltaTime;
        if (unPauseTime > kResumeDelay) {
            unPausing = false;
            DataHolder::GamePaused(false);
            DataHolder::CanControl(true);
            unPauseTime = 0.0f;
            world().setTimeScale(1.0f);
            navigating = changingMenu = false;
        }
    }
}

bool InGame_Navigation::PauseRequested() {
    const sky::Input& in = input();
    if (in.keyDown(sky::Key::Escape) || in.gamepadButtonDown(sky::gamepad::kEast) ||
        in.gamepadButtonDown(sky::gamepad::kStart)) {
        return true;
    }
    const bool touched = in.touchCount() > 0 && in.touch(0).phase == sky::TouchPhase::Began;
    if (!touched && !in.mouseButtonDown(0)) {
        return false;
    }
    if (inGameScore.empty()) {
        return false;
    }
    const sky::Vec3 point =
        in.touchCount() > 0 ? sky::Vec3(in.touch(0).position, 0.0f) : in.mousePosition();
    const auto hit = world().collision().raycastFromScreen(point, INFINITY, layerGUI[0]);
    return hit && hit->collider == inGameScore[0]->getComponent<sky::Collider>();
}

void InGame_Navigation::Pause() {
    DataHolder::GamePaused(true);
    menuPos = 0;
    menuID = kPausePanel;
    world().setTimeScale(0.0f);
    TextChange(kSettingsPanel, -1);
    m_Menus[kRound]->setActive(false);
    m_Menus[kPausePanel]->setActive(true);
    DataHolder::CanControl(false);
    changingMenu = false;
    ShowJoystick(false);
}

void InGame_Navigation::ResumeSequence() {
    menuPos = 0;
    menuID = kRound;
    m_Pointer->setActive(false);
    m_Menus[kRound]->setActive(true);
    m_Menus[kPausePanel]->setActive(false);
    unPausing = changingMenu = true;
    const int scheme = DataHolder::op_Settings[4];
    if (scheme == 0 || scheme == 1) {
        ShowJoystick(true);
    }
}

void InGame_Navigation::ShowJoystick(bool shown) {
    if (s_Controls && s_Controls->joystickSprite) {
        s_Controls->joystickSprite->setActive(shown);
    }
}

void InGame_Navigation::NextMenu(int m) {
    navigating = changingMenu = true;
    m_Menus[std::size_t(menuID)]->setActive(false);
    menuPos = 0;
    menuID = m;
    m_Menus[std::size_t(m)]->setActive(true);
    if (m != kRound) {
        PointerChange();
    }
    navigating = changingMenu = false;
}

void InGame_Navigation::PointerChange() {
    if (MovePointer(true, 0.0f) && !changingMenu && navigating) {
        PlayMenuSound();
    }
}

void InGame_Navigation::TapHit(sky::Collider& collider, bool onArrows) {
    menuPos = ButtonIndex(collider.sceneObject());
    changingMenu = true;
    if (onArrows) {
        ArrowsClick(collider);
        navigating = true;
    } else {
        ButtonConfirm();
    }
}

void InGame_Navigation::ArrowsClick(sky::Collider& arrow) {
    const int a = ArrowIndex(arrow);
    if (a < 0) {
        sky::contentError("'" + arrow.sceneObject().name() +
                          "' is on the arrows' layer but is none of the arena's arrows");
    }
    if (menuID == kSettingsPanel) {
        static constexpr int kRows[] = {kEffectsRow, kMusicRow, kSchemeRow, kDelayRow};
        if (a < kFirstArrowOfChoices) {
            menuPos = kRows[a / 2];
        }
    } else {
        // The pause panel's rows sit one lower, under its resume row.
        static constexpr int kRows[] = {kEffectsRow + 1, kMusicRow + 1, kSchemeRow + 1,
                                        kDelayRow + 1};
        menuPos = a < kFirstArrowOfChoices ? kRows[a / 2] : 0;
    }
    HorizontalNav(a % 2 == 1 ? +1 : -1);
}

void InGame_Navigation::HorizontalNav(int d) {
    if (menuID == kSettingsPanel || menuID == kPausePanel) {
        const int row = menuID == kSettingsPanel ? menuPos : menuPos - 1;
        SettingChange(row, d);
        toSave = true;
        TextChange(kSettingsPanel, row);
    } else if (menuID == kPowerUpsPanel) {
        PowerUpChange(d);
    }
    navigating = changingMenu = false;
    PlayMenuSound();
}

void InGame_Navigation::SettingChange(int row, int d) {
    auto& settings = DataHolder::op_Settings;
    switch (row) {
    case kEffectsRow:
        settings[2] = Clamped(settings[2] + d, 2);
        SetVolumeANA();
        break;
    case kMusicRow:
        settings[3] = Clamped(settings[3] + d, 3);
        if (camAudioSource) {
            camAudioSource->setVolume(float(settings[3]) * 0.1f);
        }
        SetVolumeANA();
        break;
    case kSchemeRow:
        settings[4] = Wrapped(settings[4] + d, 4);
        break;
    case kDelayRow:
        settings[6] = Clamped(settings[6] + d, 6);
        break;
    default:
        break;
    }
}

// Cycles through the unlocked power-ups only.
void InGame_Navigation::PowerUpChange(int d) {
    const int limit = DataHolder::UnlockedPowerUps();
    const int v = DataHolder::op_Options[0] + d;
    const int choice = v > limit ? 0 : v < 0 ? limit : v;
    DataHolder::op_Options[0] = choice;
    m_Icons[3]->transform().setLocalPosition(
        m_Icons[std::size_t(4 + choice)]->transform().localPosition());
    TextChange(kPowerUpsPanel, 0);
    toSave = true;
}

void InGame_Navigation::ButtonConfirm() {
    sky::GameServices& services = *world().platform().services;
    switch (menuID) {
    case kGameOverPanel:
        if (menuPos >= 1 && menuPos <= 3) {
            NextMenu(menuPos + 1);
        } else if (menuPos == 4) {
            NextMenu(kQuitPanel);
        }
        break;
    case kScoresPanel:
        if (menuPos == 0 && DataHolder::conectedGPG) {
            services.showLeaderboards();
        } else if (menuPos == 1 && DataHolder::conectedGPG) {
            services.showAchievements();
        } else if (menuPos == 2) {
            ButtonBack();
        }
        break;
    case kSettingsPanel:
        if (menuPos == kTiltRow) {
            SetTiltCenter();
        } else if (menuPos == kSettingRows) {
            ButtonBack();
        }
        break;
    case kOptionsPanel:
        if (menuPos >= 0 && menuPos <= 2) {
            NextMenu(kPowerUpsPanel + menuPos);
        } else if (menuPos == 3) {
            ButtonBack();
        }
        break;
    case kPowerUpsPanel:
    case kCharactersPanel:
    case kRobotsPanel:
        if (menuPos == 1) {
            ButtonBack();
        }
        break;
    case kQuitPanel:
        if (menuPos == 1) {
            ButtonBack();
        }
        break;
    case kPausePanel:
        if (!DataHolder::GamePaused()) {
            break;
        }
        if (menuPos == 0) {
            ResumeSequence();
        } else if (menuPos == kTiltRow + 1) {
            SetTiltCenter();
        } else if (menuPos == kSettingRows + 1) {
            NextMenu(kQuitPanel);
        }
        break;
    default:
        break;
    }
    navigating = changingMenu = false;
    PlayMenuSound();
}

void InGame_Navigation::ButtonBack() {
    changingMenu = true;
    switch (menuID) {
    case kRound:
        NextMenu(DataHolder::GameOver() ? kRound : kPausePanel);
        break;
    case kGameOverPanel:
        NextMenu(kQuitPanel);
        break;
    case kScoresPanel:
    case kSettingsPanel:
    case kOptionsPanel:
        NextMenu(kGameOverPanel);
        break;
    case kPowerUpsPanel:
    case kCharactersPanel:
    case kRobotsPanel:
        NextMenu(kOptionsPanel);
        break;
    case kQuitPanel:
        NextMenu(DataHolder::GamePaused() ? kPausePanel : kGameOverPanel);
        break;
    case kPausePanel:
        if (DataHolder::GamePaused()) {
            ResumeSequence();
        }
        NextMenu(kRound);
        break;
    default:
        NextMenu(kRound);
        break;
    }
}

void InGame_Navigation::SetTiltCenter() {
    const sky::Vec3 gravity = input().acceleration();
    DataHolder::TiltCenter({gravity.x, gravity.y});
    m_Text_ops[7]->setText(TiltCenterText(DataHolder::TiltCenter()));
    toSave = true;
    navigating = changingMenu = false;
}

void InGame_Navigation::SetVolumeANA() {
    sky::Platform& platform = world().platform();
    const float effects = float(DataHolder::op_Settings[2]);
    platform.music->setVolume(musicGame, float(DataHolder::op_Settings[3]) * 0.1f);
    platform.soundPool->setVolume(soundMenu, effects * 0.05f);
    platform.soundPool->setVolume(soundAbduction, effects * 0.005f);
    platform.soundPool->setVolume(soundYay, effects * 0.025f);
}

void InGame_Navigation::LanguageApply() {
    changingMenu = true;
    stringList = TextDocument::Strings(XmlFile, DataHolder::op_Settings[1], kStringCount);
    TextChange(-1, -1);
    changingMenu = false;
}

const std::string& InGame_Navigation::String(std::size_t index) const {
    assert(index < stringList.size());
    return stringList[index];
}

void InGame_Navigation::TextChange(int m, int p) {
    if (stringList.empty()) {
        return; // nothing loaded yet
    }
    if (m == -1) {
        FixedLabels();
        SettingsRow(-1);
        PowerUpLabels();
    } else if (m == kSettingsPanel) {
        SettingsRow(p);
    } else if (m == kPowerUpsPanel) {
        PowerUpLabels();
    }
}

void InGame_Navigation::FixedLabels() {
    for (std::size_t i = 0; i < m_GameOver.size(); ++i) {
        m_GameOver[i]->setText(String(kGameOverButtons + i));
    }
    m_Text_ops[9]->setText(String(kScoreCaption));
    m_Stats[0]->setText(String(kScoresButtons));
    m_Stats[1]->setText(String(kScoresButtons + 1));
    m_Stats[2]->setText(String(kBackString));
    for (std::size_t i = 0; i < m_Settings.size(); ++i) {
        m_Settings[i]->setText(String(kSettingButtons + i));
    }
    m_PauseSettings[0]->setText(String(kResumeString));
    for (std::size_t i = 0; i < 3; ++i) {
        m_Options[i]->setText(String(kOptionButtons + i));
    }
    m_Options[3]->setText(String(kBackString));
    m_PowerUps[0]->setText(String(kPowerUpButton));
    m_PowerUps[1]->setText(String(kBackString));
    m_Characters[0]->setText(String(kOptionButtons + 1));
    m_Characters[1]->setText(String(kBackString));
    m_Robots[0]->setText(String(kOptionButtons + 2));
    m_Robots[1]->setText(String(kBackString));
    m_Text_ops[0]->setText(String(kQuitQuestion));
    m_Text_ops[1]->setText(String(kLeavingCaption));
    m_Ask[0]->setText(String(kYes));
    m_Ask[1]->setText(String(kNo));
}

void InGame_Navigation::SettingsRow(int row) {
    if (row == -1) {
        for (int r = 0; r < kSettingRows; ++r) {
            SettingsRow(r);
        }
        return;
    }
    const auto& settings = DataHolder::op_Settings;
    switch (row) {
    case kEffectsRow:
        m_Text_ops[4]->setText(std::to_string(settings[2]));
        break;
    case kMusicRow:
        m_Text_ops[5]->setText(std::to_string(settings[3]));
        break;
    case kSchemeRow:
        m_Text_ops[6]->setText(String(kSchemeNames + std::size_t(settings[4])));
        break;
    case kTiltRow:
        m_Text_ops[7]->setText(TiltCenterText(DataHolder::TiltCenter()));
        break;
    case kDelayRow:
        m_Text_ops[8]->setText(StartDelayText(settings[6]));
        break;
    default:
        break;
    }
}

void InGame_Navigation::PowerUpLabels() {
    const auto c = std::size_t(DataHolder::op_Options[0]);
    m_Text_ops[2]->setText(String(kPowerUpNames + c));
    m_Text_ops[3]->setText(String(kPowerUpTexts + c));
}

void InGame_Navigation::StopMusic() {
    musicPlaying = false;
}

void InGame_Navigation::GameOver() {
    ++gameOverCount;
    menuID = kGameOverPanel;
}

void InGame_Navigation::Bot02Achievement() {
    ++bot02AchievementCount;
}

void InGame_Navigation::Bot04Achievement() {
    ++bot04AchievementCount;
}

void InGame_Navigation::Bot05Achievement() {
    ++bot05AchievementCount;
}

} // namespace skylorn
