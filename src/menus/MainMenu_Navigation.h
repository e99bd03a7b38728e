#pragma once

#include "menus/MainMenu_Text.h"
#include "menus/Menu_Navigation.h"
#include "menus/TextDocument.h"
#include "state/SavedGameRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {
class Material;
class MeshRenderer;
class SoundEmitter;
class SpriteRenderer;
class TextLabel;
class Texture;
enum class ServiceStatus;
struct LocalDate;
} // namespace sky

namespace skylorn {

class MenuPanel;
class RefusalShake;

// The main menu's controller: start-up of the display, stored values, texts and audio, the
// title and its panels (play mode with the daily rule, stage choice, settings, options,
// scores and statistics, the information page, and on a desktop the quit question), sign-in
// to the game services, the cloud copy of the progress, and the stage start that loads the
// arena.
class MainMenu_Navigation : public Menu_Navigation {
public:
    static constexpr std::size_t kStringCount = MainMenu_Text::kStringCount;
    static constexpr float kSyncTimeout = 15.0f; // real seconds a sync waits for the client
    static constexpr float kResultShown = 3.0f;
    static constexpr std::string_view kSavedGameName = "Skylorn";
    static constexpr std::string_view kArenaScene = "scene_stageBase";

    // Panels, by menuID; m_Menus[kInfoTap] is the tappable that opens the information panel.
    static constexpr int kTitle = 0;
    static constexpr int kPlayMode = 1;
    static constexpr int kStage = 2;
    static constexpr int kSettingsPanel = 3;
    static constexpr int kOptionsPanel = 4;
    static constexpr int kPowerUpsPanel = 5;
    static constexpr int kCharactersPanel = 6;
    static constexpr int kRobotsPanel = 7;
    static constexpr int kScoresPanel = 8;
    static constexpr int kStatisticsPanel = 9;
    static constexpr int kInformation = 10;
    static constexpr int kInfoTap = 11;
    static constexpr int kQuitPanel = 12; // over the title, without a flight
    static constexpr int kHowToPlay = 13; // where the information page stands
    // The information page's rows.
    static constexpr int kPrivacyRow = 0;
    static constexpr int kHowToPlayRow = 1;

    // m_Text_ops by what each label shows, in the order the template lists them.
    static constexpr std::size_t kStageNameText = 0;
    static constexpr std::size_t kBestScoreText = 1;
    static constexpr std::size_t kSettingTexts = 2; // the values of settings rows 0..6
    static constexpr std::size_t kPowerUpNameText = 9;
    static constexpr std::size_t kPowerUpDescriptionText = 10;
    static constexpr std::size_t kStatisticTexts = 11;    // op_Statistics[1..10]
    static constexpr std::size_t kStatisticCaptions = 21; // four
    static constexpr std::size_t kSignInText = 25;
    static constexpr std::size_t kModeText = 26;
    static constexpr std::size_t kQuitQuestionText = 27;
    static constexpr std::size_t kEffectsText = 28;  // the shakes and flashes row's value
    static constexpr std::size_t kTextSizeText = 29; // the text size row's value
    static constexpr std::size_t kTextCount = 30;
    // m_Icons
    static constexpr std::size_t kServiceLight = 0;
    static constexpr std::size_t kPlayedTodayIcon = 1;
    static constexpr std::size_t kStagePicture = 2;
    static constexpr std::size_t kPowerUpMarker = 3;
    static constexpr std::size_t kCharacterLock = 4;
    static constexpr std::size_t kSkinMarker = 5;
    static constexpr std::size_t kPowerUpIcons = 6; // power-ups 0..4
    static constexpr std::size_t kSkinIcons = 11;   // robot skins 0..4
    static constexpr std::size_t kIconCount = 16;
    // m_Bars
    static constexpr std::size_t kSignInShade = 0;
    static constexpr std::size_t kLoadingBar = 1;
    static constexpr std::size_t kServiceStatusBar = 2;
    static constexpr std::size_t kStartCover = 3;
    static constexpr std::size_t kSyncShade = 4;
    static constexpr std::size_t kSyncStatusBar = 5;
    static constexpr std::size_t kScoresHint = 6;
    static constexpr std::size_t kServiceBar = 7;
    static constexpr std::size_t kWordmark = 8;
    static constexpr std::size_t kBarCount = 9;
    // materials
    static constexpr std::size_t kLockedLook = 0;
    static constexpr std::size_t kUnlockedLook = 1;
    static constexpr std::size_t kRobotLook = 2;
    // m_Arrows, in pairs: settings row 0, the stage, settings rows 1, 2, 3, 4 and 6, the
    // power-up, the character, the skin, the shakes and flashes row and the text size row
    static constexpr std::size_t kArrowCount = 24;

    // Buttons of the panels, as the template lists them.
    std::vector<sky::TextLabel*> m_Main;
    std::vector<sky::TextLabel*> m_PlayMode;
    std::vector<sky::TextLabel*> m_StageSelect;
    std::vector<sky::TextLabel*> m_Settings;
    std::vector<sky::TextLabel*> m_Options;
    std::vector<sky::TextLabel*> m_PowerUps;
    std::vector<sky::TextLabel*> m_Characters;
    std::vector<sky::TextLabel*> m_Robots;
    std::vector<sky::TextLabel*> m_Stats;
    std::vector<sky::TextLabel*> m_Statistics;
    std::vector<sky::TextLabel*> m_Ask;        // the quit question's yes and no
    sky::TextLabel* btn_Quit = nullptr;        // the title's last row; none where the system quits
    std::vector<sky::TextLabel*> m_Text_ops;   // by kStageNameText...
    std::vector<sky::SpriteRenderer*> m_Icons; // by kServiceLight...
    std::vector<std::shared_ptr<const sky::Texture>> stagePictures; // stages 0..2
    std::shared_ptr<const sky::Texture> lockPicture;
    // The locked look of the showcase characters, the unlocked one, the showcase robot's; the
    // characters keep their own looks while unlocked
    std::vector<std::shared_ptr<sky::Material>> materials;
    std::vector<std::shared_ptr<const sky::Texture>> botTextures; // robot skins 0..4
    // Status bars, each with its text on the bar itself, by kSignInShade...
    std::vector<sky::SceneObject*> m_Bars;
    // 0 the random choice; 1..8 the characters' stands in the template, their models'
    // skeleton roots once the scene has put the models on them
    std::vector<sky::SceneObject*> chars;
    sky::ClipPlayer* botAnim = nullptr; // the title robot
    sky::SoundEmitter* c_audioS_GUI = nullptr;
    sky::SoundEmitter* c_audioS_Cam = nullptr;
    sky::SceneObject* btn_PrivatePolicy = nullptr;
    sky::TextLabel* btn_HowToPlay = nullptr; // the information page's second row
    // What a lock waits for: the daily round after today's, the next power-up and skin still
    // locked, the locked character shown.
    sky::TextLabel* dailyLockText = nullptr;
    sky::TextLabel* powerUpLockText = nullptr;
    sky::TextLabel* characterLockText = nullptr;
    sky::TextLabel* skinLockText = nullptr;
    RefusalShake* refusalShake = nullptr;
    sky::TextLabel* tiltHint = nullptr; // under the settings rows
    std::vector<sky::SpriteRenderer*> sortLayer1;
    std::vector<sky::SpriteRenderer*> sortLayer2;

    std::filesystem::path XmlFile;
    std::vector<std::string> stringList;
    std::vector<std::string> guideStrings; // the guide's document, in the same language
    // From the game's configuration: a content path or a web address, "{language}" standing
    // for the text documents' language code.
    std::string privacyPolicyPage;

    bool dailyPlay = false; // today's daily round has been played
    int musicTitle = 0;
    int soundRefused = 0;
    int botElimSum = 0;
    bool savedGameSuccess = false;
    bool connectingGPG = false;
    int currentSavedGame = 0;

    // The target frame rate for a display refreshing `refreshRate` times a second.
    static int FrameRateFor(int refreshRate);

    // The cloud copy's description for a commit at local time `when`.
    static std::string SavedGameDescription(const std::tm& when);

    void BuildMenuLists();
    void LanguageApply();
    // Refills section m: -1 everything, 2 the stage, 3 settings row p (-1 all), 5 the
    // power-up, 9 the statistics.
    void TextChange(int m, int p);
    void SetTiltCenter();
    void SetVolumeANA();
    void SelectCharacter();
    void ChangePowerUpIcons();
    void ChangeColorIcon();
    void ChangeCharLock();
    void SaveOptions();
    void GPG_Check();
    void GPGConnect();
    void GPG_SavedGame();
    void PasteLoadedData(const SavedGameRecord::Record& record);
    void OpenPrivacyPolicy();
    // Refills the locks' lines from the statistics and today's daily play.
    void LockTexts();
    // Puts the quit question over the title; nothing while the camera flies.
    void AskQuit();
    // The address the privacy button opens for a language (TextDocument::languages).
    const std::string& PrivacyPolicyAddress(int language) const;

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
    void OpeningFlightStarted() override;
    int BackGamepad() const override { return 0; } // the first gamepad's only
    int FlightTo(int from, int to, bool deeper) const override;

private:
    // The refusal's sound, and a shake of the element that refused, in place of the click.
    void Refuse(sky::SceneObject& element);
    void ClickUnlessRefused();
    sky::Routine BotAnimations();
    sky::Routine SavedGameSync();
    sky::Routine SavedGameResult();
    void OnSavedGameOpened(sky::ServiceStatus status, int game);
    void OnSavedGameDataRead(sky::ServiceStatus status, const std::vector<std::uint8_t>& bytes);
    void OnSavedGameWritten(sky::ServiceStatus status, const SavedGameRecord::Record& record);
    void SaveGame(const SavedGameRecord::Record& record);
    void SyncFailed();
    void SyncStatus(std::size_t string);

    void LoadStore();
    // The panel's own description, for a panel the template describes wholly; else none.
    const MenuPanel* Described(int panel) const;
    void KeepUnlockedLooks();
    void LoadSounds();
    void ResolvePrivacyPages();
    void StoreRecord();
    void StageStart();
    void ConfirmTitle();
    void ConfirmPlayMode();
    void ConfirmStage();
    void ConfirmSettings();
    void ConfirmOptions();
    void ConfirmChoice();
    void ConfirmScores();
    void ConfirmQuit();
    void CloseQuitQuestion();
    void QuitGame();
    void SaveChange();
    void CharacterLockCheck();
    void SettingChange(int row, int d);
    void EffectsRow();
    void TextSizeRow();
    void PowerUpChange(int d);
    void CharacterChange(int d);
    void SkinChange(int d);
    void MoveMarker(std::size_t marker, std::size_t icon);
    void ShowBar(std::size_t bar, bool shown);
    void BarText(std::size_t bar, std::string_view text);
    const std::string& String(std::size_t index) const;
    void FixedLabels();
    void StageLabels();
    void SettingsRow(int row);
    void PowerUpLabels();
    void StatisticsLabels();

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // for late callbacks
    std::array<std::string, TextDocument::languages.size()> m_privacyAddresses; // by language
    std::vector<std::shared_ptr<const sky::Texture>> m_iconPictures;            // before any lock
    std::vector<sky::Color> m_rowInks; // the scores rows' own colours, before any greying
    // Every renderer of each showcase character with its own (unlocked) look.
    std::vector<std::vector<std::pair<sky::MeshRenderer*, std::shared_ptr<sky::Material>>>>
        m_charLooks;
    int m_syncSerial = 0; // late answers are ignored
    bool m_syncWaiting = false;
    bool m_schemeAwaitsGamepads = false;
    bool m_refused = false;         // this action was refused: no click
    bool m_serviceScreenUp = false; // a game-services screen was showing last frame // a first
                                    // start chose the scheme before any frame
    float m_syncWaited = 0.0f;      // real seconds
};

} // namespace skylorn
