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

    // Buttons of the panels, set in the scene.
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
    std::vector<sky::TextLabel*> m_Ask; // the quit question's yes and no
    sky::TextLabel* btn_Quit = nullptr; // the title's last row; none where the system quits
    // [0] stage name, [1] best score, [2]..[8] settings values, [9] power-up name, [10] its
    // description, [11]..[20] losses to and kills of each robot type, [21]..[24] statistics
    // captions, [25] the sign-in button, [26] the stage panel's mode caption, [27] the quit
    // question, where there is one
    std::vector<sky::TextLabel*> m_Text_ops;
    // [0] service light, [1] played-today marker, [2] stage picture, [3] power-up marker,
    // [4] character lock, [5] skin marker, [6]..[10] power-ups, [11]..[15] robot skins
    std::vector<sky::SpriteRenderer*> m_Icons;
    std::vector<std::shared_ptr<const sky::Texture>> sprites; // [0..2] stages, [8] the lock
    // [0] locked look of the showcase characters, [2] the showcase robot's; the characters
    // keep their own looks while unlocked
    std::vector<std::shared_ptr<sky::Material>> materials;
    std::vector<std::shared_ptr<const sky::Texture>> botTextures; // robot skins 0..4
    // Status bars, each with its text on the bar itself: [0], [7] sign-in, [1] loading,
    // [2] service status, [3] the stage start's cover, [4]..[6] cloud sync, [8] the title's
    std::vector<sky::SceneObject*> m_Bars;
    std::array<sky::SceneObject*, 9> chars{}; // 0 the random choice, 1..8 the characters
    sky::ClipPlayer* botAnim = nullptr;       // the title robot
    sky::SoundEmitter* c_audioS_GUI = nullptr;
    sky::SoundEmitter* c_audioS_Cam = nullptr;
    sky::SceneObject* btn_PrivatePolicy = nullptr;
    sky::TextLabel* tiltHint = nullptr; // under the settings rows
    std::vector<sky::SpriteRenderer*> sortLayer1;
    std::vector<sky::SpriteRenderer*> sortLayer2;

    std::filesystem::path XmlFile;
    std::vector<std::string> stringList;
    // From the game's configuration: a content path or a web address, "{language}" standing
    // for the text documents' language code.
    std::string privacyPolicyPage;

    bool dailyPlay = false; // today's daily round has been played
    int musicTitle = 0;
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

private:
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
    void ResolvePrivacyPages();
    void StoreRecord();
    void StageStart();
    void CloseQuitQuestion();
    void QuitGame();
    void SaveChange();
    void CharacterLockCheck();
    void SettingChange(int row, int d);
    void PowerUpChange(int d);
    void CharacterChange(int d);
    void SkinChange(int d);
    void MoveMarker(int marker, int icon);
    void ShowBar(int bar, bool shown);
    void BarText(int bar, std::string_view text);
    const std::string& String(std::size_t index) const;
    void FixedLabels();
    void StageLabels();
    void SettingsRow(int row);
    void PowerUpLabels();
    void StatisticsLabels();

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // for late callbacks
    std::array<std::string, TextDocument::languages.size()> m_privacyAddresses; // by language
    std::vector<std::shared_ptr<const sky::Texture>> m_iconPictures;            // before any lock
    // Every renderer of each showcase character with its own (unlocked) look.
    std::vector<std::vector<std::pair<sky::MeshRenderer*, std::shared_ptr<sky::Material>>>>
        m_charLooks;
    int m_syncSerial = 0; // late answers are ignored
    bool m_syncWaiting = false;
    bool m_schemeAwaitsGamepads = false;
    bool m_serviceScreenUp = false; // a game-services screen was showing last frame // a first
                                    // start chose the scheme before any frame
    float m_syncWaited = 0.0f;      // real seconds
};

} // namespace skylorn
