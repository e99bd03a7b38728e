#pragma once

#include "menus/Menu_Navigation.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace sky {
class Light;
class SoundEmitter;
class SpriteRenderer;
class TextLabel;
} // namespace sky

namespace skylorn {

class Controls;

// The arena controller: watches for the pause request during a round and runs the arena's
// menus while the round is paused or over, with the texts of the arena's text document.
// The round's other components call it for the music, the game over and the achievements.
class InGame_Navigation : public Menu_Navigation {
public:
    static constexpr std::size_t kStringCount = 44;
    static constexpr float kResumeDelay = 2.0f; // real seconds before a resumed round runs

    // Panels, by menuID.
    static constexpr int kRound = 0;
    static constexpr int kGameOverPanel = 1;
    static constexpr int kScoresPanel = 2;
    static constexpr int kSettingsPanel = 3;
    static constexpr int kOptionsPanel = 4;
    static constexpr int kPowerUpsPanel = 5;
    static constexpr int kCharactersPanel = 6;
    static constexpr int kRobotsPanel = 7;
    static constexpr int kQuitPanel = 8;
    static constexpr int kPausePanel = 9;

    // Buttons of the panels, set in the scene. m_Settings holds seven labels there: the pause
    // panel takes all seven and the settings panel after game over all but the first.
    std::vector<sky::TextLabel*> m_GameOver;
    std::vector<sky::TextLabel*> m_Stats;
    std::vector<sky::TextLabel*> m_Settings;
    std::vector<sky::TextLabel*> m_Options;
    std::vector<sky::TextLabel*> m_PowerUps;
    std::vector<sky::TextLabel*> m_Characters;
    std::vector<sky::TextLabel*> m_Robots;
    std::vector<sky::TextLabel*> m_Ask;
    std::vector<sky::TextLabel*> m_PauseSettings;
    // [0] quit question, [1] leaving caption, [2] power-up name, [3] its description, [4]..[8]
    // effects, music, scheme, tilt centre and start delay values, [9] score caption,
    // [10] the game-over score
    std::vector<sky::TextLabel*> m_Text_ops;
    std::vector<sky::TextLabel*> inGameScore;  // the collider of [0] is the pause tap target
    std::vector<sky::SpriteRenderer*> m_Icons; // [3] power-up marker, [4]..[8] power-ups

    std::filesystem::path XmlFile;
    std::vector<std::string> stringList;

    bool unPausing = false;
    float unPauseTime = 0.0f; // real seconds since the resume was chosen

    // [0] the placed stage's main light; [1]..[3] light the menus' showcases.
    std::array<sky::Light*, 4> lights{};
    Controls* s_Controls = nullptr;              // its joystick sprite hides while paused
    sky::SoundEmitter* camAudioSource = nullptr; // follows the music volume
    int musicGame = 0;
    int soundAbduction = 0;
    int soundYay = 0;

    bool musicPlaying = true;
    int gameOverCount = 0;
    int bot02AchievementCount = 0; // achievement reports, one per call
    int bot04AchievementCount = 0;
    int bot05AchievementCount = 0;

    // The panels' button lists, in menuID order.
    void BuildMenuLists();
    void LanguageApply();
    // Refills section m: -1 everything, 3 the settings row p (-1 all), 5 the power-up.
    void TextChange(int m, int p);
    void NextMenu(int m);
    void SetTiltCenter();
    void SetVolumeANA();

    void StopMusic();
    void GameOver();
    void Bot02Achievement();
    void Bot04Achievement();
    void Bot05Achievement();

    void awake() override;
    void update() override;

protected:
    void PointerChange() override;
    void ArrowsClick(sky::Collider& arrow) override;
    void HorizontalNav(int d) override;
    void ButtonConfirm() override;
    void ButtonBack() override;
    void TapHit(sky::Collider& collider, bool onArrows) override;
    bool BusyDuringActions() const override { return true; }

private:
    void PauseCheck();
    bool PauseRequested();
    void Pause();
    void ResumeSequence();
    void ShowJoystick(bool shown);
    void SettingChange(int row, int d);
    void PowerUpChange(int d);
    const std::string& String(std::size_t index) const;
    void FixedLabels();
    void SettingsRow(int row);
    void PowerUpLabels();
};

} // namespace skylorn
