#pragma once

#include "menus/Menu_Navigation.h"
#include "round/RoundEvents.h"
#include "state/OnlineReports.h"
#include "state/RoundResults.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sky {
class Light;
class Material;
class MeshRenderer;
class SoundEmitter;
class SpriteRenderer;
class TextLabel;
class Texture;
struct Template;
} // namespace sky

namespace skylorn {

class Camera_InGame;
class Character_Life;
class Controls;
class ObjPool;
class RefusalShake;
class SpawnBots_Core;
class SpawnPoint_Manager;

// The arena controller: builds the arena for the chosen stage, character and mode, starts
// and restarts rounds, owns the arena's music and sounds, watches for the pause request
// during a round and runs the arena's menus while the round is paused or over, with the
// texts of the arena's text document. The round's other components tell it of the fatal hit,
// the game over and the achievements through RoundEvents. Without a stage list (tests of the
// menus alone) it only builds its menu lists.
class InGame_Navigation : public Menu_Navigation, public RoundEvents {
public:
    static constexpr std::size_t kStringCount = 46;
    static constexpr float kResumeDelay = 2.0f;    // real seconds before a resumed round runs
    static constexpr float kSignInTimeout = 15.0f; // real seconds a re-sign-in may freeze
    static constexpr sky::Vec3 kStartPosition{30.0f, 0.76f, 20.0f};
    static constexpr std::array<int, 5> kMusicStarts{5, 27, 58, 116, 146}; // seconds
    static constexpr const char* kToonShader = "Customizado/Toon Bump Specular";
    static constexpr const char* kUnlitShader = "Customizado/BG_Unlit_texture_color";
    static constexpr const char* kMainScene = "scene_Main";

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

    // The settings panel's rows below its buttons' first; the pause panel's sit one lower.
    static constexpr int kEffectsRow = 0;
    static constexpr int kMusicRow = 1;
    static constexpr int kSchemeRow = 2;
    static constexpr int kTiltRow = 3;
    static constexpr int kDelayRow = 4;
    static constexpr int kSettingRows = 5;

    // The panels' objects, set by the template (arena_menus.json), which must give every one
    // but the optional skin icons and round icon. m_Settings holds seven labels there: the
    // pause panel takes all seven and the settings panel after game over all but the first.
    std::vector<sky::TextLabel*> m_GameOver;
    std::vector<sky::TextLabel*> m_Stats;
    std::vector<sky::TextLabel*> m_Settings;
    std::vector<sky::TextLabel*> m_Options;
    std::vector<sky::TextLabel*> m_PowerUps;
    std::vector<sky::TextLabel*> m_Characters;
    std::vector<sky::TextLabel*> m_Robots;
    std::vector<sky::TextLabel*> m_Ask;
    std::vector<sky::TextLabel*> m_PauseSettings;
    std::vector<sky::TextLabel*> inGameScore; // the collider of [0] is the pause tap target
    sky::TextLabel* quitQuestion = nullptr;
    sky::TextLabel* leavingCaption = nullptr; // while the main menu loads
    sky::TextLabel* powerUpName = nullptr;
    sky::TextLabel* powerUpText = nullptr;
    std::vector<sky::TextLabel*> settingValues; // by settings row (kEffectsRow ... kDelayRow)
    sky::TextLabel* scoreCaption = nullptr;
    sky::TextLabel* gameOverScore = nullptr;
    sky::TextLabel* tiltHint = nullptr;        // under the settings rows
    sky::TextLabel* panelTitle = nullptr;      // of the pause and settings panel
    sky::TextLabel* resumeCountdown = nullptr; // over the round while it waits to resume
    // The game-over panel's details: the stage's best or the new best, the round's robots
    // destroyed by type (1..5), and the nearest unlock with the progress towards it.
    sky::TextLabel* stageBestText = nullptr;
    sky::TextLabel* destroyedCaption = nullptr;
    std::vector<sky::TextLabel*> destroyedCounts;
    sky::TextLabel* nextUnlockText = nullptr;
    sky::TextLabel* nextUnlockKind = nullptr;
    sky::TextLabel* nextUnlockGoal = nullptr;
    // What a lock waits for: the next power-up and skin still locked, the locked character
    // shown; and the shake of what refused a step onto a lock.
    sky::TextLabel* powerUpLockText = nullptr;
    sky::TextLabel* characterLockText = nullptr;
    sky::TextLabel* skinLockText = nullptr;
    RefusalShake* refusalShake = nullptr;
    std::vector<sky::SpriteRenderer*> unlockNotices; // by notice row
    sky::SpriteRenderer* powerUpMarker = nullptr;
    std::vector<sky::SpriteRenderer*> powerUpIcons; // power-ups 0..4
    sky::SpriteRenderer* characterLock = nullptr;
    sky::SpriteRenderer* skinMarker = nullptr;       // with skinIcons, or neither: the arena has
    std::vector<sky::SpriteRenderer*> skinIcons;     // none; skins 0..4
    sky::SpriteRenderer* roundPowerUpIcon = nullptr; // the round's power-up; none in the arena
    // The character panel's showcase on the stage behind it: [0] the random choice's mark,
    // [c] character c's stand, with showcaseModels[c - 1] on it (the builder's).
    std::vector<sky::SceneObject*> chars;
    std::vector<sky::SceneObject*> showcaseModels;
    sky::SceneObject* highScoreParticle = nullptr;
    sky::Light* showcaseLight = nullptr; // shows the choices while the stage's is off
    sky::Light* stageLight = nullptr;    // the placed stage's main light
    std::shared_ptr<const sky::Texture> lockPicture;
    std::vector<std::shared_ptr<const sky::Texture>> powerUpPictures; // power-ups 0..4
    std::vector<std::shared_ptr<const sky::Texture>> skinPictures;    // skins 1..4
    std::vector<std::shared_ptr<const sky::Texture>> noticePictures;  // by unlock kind
    std::vector<std::shared_ptr<const sky::Texture>> botTextures;     // robot skins 0..4
    // The robots' and the characters' materials, none in the arena; the locked look, which
    // the main menu's showcase wears too.
    std::shared_ptr<sky::Material> robotsMaterial;
    std::shared_ptr<sky::Material> charactersMaterial;
    std::shared_ptr<sky::Material> lockedMaterial;

    // The arena.
    std::vector<const sky::Template*> stagesList; // by DataHolder::GameStage
    std::vector<sky::SceneObject*> playerChars;   // model i is character i + 1
    std::vector<int> randomCharList;
    int charListIndex = 0;
    int botElimSum = 0;
    RoundResults::UnlockLevels unlockData{}; // at the round's start
    RoundResults::UnlockList unlockList{};   // the last game over's notices
    // The boards and achievements; none where the platform has no services or store.
    std::unique_ptr<OnlineReports> onlineReports;
    sky::SceneObject* stage = nullptr; // the placed stage
    Camera_InGame* s_CiG = nullptr;
    SpawnBots_Core* s_SBC = nullptr;
    ObjPool* s_ObjPool = nullptr;
    SpawnPoint_Manager* s_SP = nullptr;
    Character_Life* s_CharLife = nullptr;

    std::filesystem::path XmlFile;
    std::vector<std::string> stringList;
    std::vector<std::string> guideStrings;      // the guide's document, in the same language
    std::array<int, 11> roundStartStatistics{}; // op_Statistics as the round started

    bool unPausing = false;
    float unPauseTime = 0.0f; // real seconds since the resume was chosen

    Controls* s_Controls = nullptr;              // its joystick sprite hides while paused
    sky::SoundEmitter* camAudioSource = nullptr; // follows the music volume
    int musicGame = 0;
    int soundAbduction = 0;
    int soundYay = 0;
    int soundRefused = 0;

    bool musicPlaying = true;
    bool signingIn = false;           // a re-sign-in holds the first round
    float signInTime = 0.0f;          // real seconds of it
    bool focusPaused = false;         // the music waits for the window to come back
    bool storesProgress = true;       // a look at the panels leaves the player's store alone
    bool watchAgainRequested = false; // the game-over panel's Watch again, for the app to show
    int gameOverCount = 0;
    bool gameOverShown = false;          // this round's game over has run
    bool roundSaved = true;              // no round ended unsaved (none yet, or it is stored)
    RoundResults::BestScore roundBest{}; // what the last saved round decided
    int bot02AchievementCount = 0;       // achievement reports, one per call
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

    void RestartGame(bool firstArenaPlay);
    void CharacterSelect();
    void ChangeShader(bool b);
    void SoundAbduction();
    // A random cyclic permutation of 0..n-1, in place.
    static void ShuffleCharList(std::vector<int>& list);
    // The highest unlocked model index: clamp(botElimSum / 60, 0, 7).
    static int UnlockedModel(int robotsDestroyed);
    // Writes settings, options and statistics to the store; leaving a round loses nothing.
    void SaveProgress();

    void StopMusic();
    void RoundLost() override;
    // The round's end: best scores, the store, the boards and achievements, the unlock
    // notices, the celebration, and the game-over panel. Outside the game-over state it does
    // nothing.
    void GameOver() override;
    // Beside the score: the stage's best or that the round set one, the round's robots
    // destroyed by type, and the nearest unlock with the progress towards it.
    void GameOverDetails(bool newBest);
    // The game over's store writes: the settings when changed, the statistics, and the
    // stage's best scores when the round set one.
    void SalvaStats(bool saveScore);
    // The ended round's best score and statistics into the store, once a round: at its game
    // over, or earlier when the run or the scene ends during the abduction, so that a round
    // that ended is never lost. No menu opens.
    void SaveRoundResult();
    void Bot02Achievement() override;
    void Bot04Achievement() override;
    void Bot05Achievement() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

protected:
    void PointerChange() override;
    void ArrowsClick(sky::Collider& arrow) override;
    void HorizontalNav(int d) override;
    void ButtonConfirm() override;
    void ButtonBack() override;
    void TapHit(sky::Collider& collider, bool onArrows) override;
    bool BusyDuringActions() const override { return true; }

private:
    void StartUp();
    void FirstRoundSetUp();
    void SignInDone(bool success);
    void GreyScoreRows();
    void FocusCheck();
    void Quit();
    void CharacterChange(int d);
    void SkinChange(int d);
    void LeaveCharacters();
    void SelectCharacter();
    sky::Routine KidsYay(bool pulseCheck);
    void ChangePowerUpIcons();
    void ChangeCharLock();
    void ChangeColorIcon();
    void SetShader(const char* shader);
    void ShowcaseLit(bool lit);
    void ShowCountdown();
    void DetailColours();
    void LockTexts();
    // The refusal's sound, and a shake of the element that refused, in place of the click.
    void Refuse(sky::SceneObject& element);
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

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // for late callbacks
    // Every renderer of each showcase model with its own look, by showcaseModels.
    std::vector<std::vector<std::pair<sky::MeshRenderer*, std::shared_ptr<sky::Material>>>>
        m_showcaseLooks;
    bool m_refused = false; // this step was refused: no click
};

} // namespace skylorn
