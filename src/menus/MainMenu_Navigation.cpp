/*
 * Runs the main menu as a set of panels, with menuID for the panel on show and menuPos for its
 * chosen row. awake prepares the stored values, texts and sounds, start brings the lights, markers
 * and locks into line with DataHolder, and update passes input on while nothing else holds the
 * menu. Confirmed rows go through ButtonConfirm to a handler for the panel, and sideways steps go
 * through HorizontalNav. Sign-in and cloud sync answer through callbacks, with connectingGPG
 * keeping input off until they finish. StageStart releases the sounds and loads the arena.
 */
#include "menus/MainMenu_Navigation.h"

#include "core/log.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/collider.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "hud/RefusalShake.h"
#include "menus/GuideTexts.h"
#include "menus/MainMenu_Text.h"
#include "menus/MenuFormat.h"
#include "menus/MenuPanel.h"
#include "menus/TextDocument.h"
#include "platform/app_display.h"
#include "platform/content_path.h"
#include "platform/game_services.h"
#include "platform/input_source.h"
#include "platform/key_value_store.h"
#include "platform/music_player.h"
#include "platform/sound_pool.h"
#include "state/DataHolder.h"
#include "state/StoredProgress.h"
#include "state/UnlockProgress.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <system_error>

namespace skylorn {

namespace {

constexpr const char* kToon = "Customizado/Toon Bump Specular";
constexpr const char* kRising = "bot_01_rising";
constexpr const char* kStands[] = {"bot_01_stand_01", "bot_01_stand_02", "bot_01_stand_03"};
// Seconds of overlap between two of the robot's clips.
constexpr float kBotFade = 0.1f;

constexpr sky::Color kSignedInLight{0.0f, 1.0f, 0.5f, 1.0f};
constexpr sky::Color kSignedOutLight{1.0f, 0.0f, 0.0f, 1.0f};
// Ink of a row that cannot be used now: the service rows while signed out, and the cloud row after
// a successful sync.
constexpr sky::Color kRowOff{0.5f, 0.5f, 0.5f, 1.0f};
constexpr float kLightScale = 0.1f;

// The rows of the panels, in the order the template lists their buttons.
enum PlayModeRow { kNormalRow, kDailyRow, kSignInRow, kPlayModeBackRow };
enum StageRow { kStartRow, kStageBackRow };
// A settings row changes the setting at its own place in op_Settings, but for the tilt centre's.
enum SettingsRow {
    kLanguageRow = DataHolder::kLanguage,
    kTiltCentreRow = MainMenu_Text::kTiltCentreRow,
    kEffectsRow = MainMenu_Text::kSettingRows, // stored apart: replays keep the viewer's choice
    kTextSizeRow,                              // the same
    kSettingsBackRow
};
enum OptionsRow { kPowerUpRow, kCharacterRow, kSkinRow, kOptionsBackRow };
enum ChoiceRow { kChoiceRow, kChoiceBackRow };
enum ScoresRow {
    kLeaderboardsRow,
    kAchievementsRow,
    kStatisticsRow,
    kCloudSaveRow,
    kScoresBackRow
};
enum QuitRow { kYesRow, kNoRow };

constexpr int kRandomCharacter = 0; // the character choice, and its place in chars

// The service rows of the scores panel that need a signed-in player.
constexpr std::size_t kServiceRows[] = {kLeaderboardsRow, kAchievementsRow, kCloudSaveRow};

// Strings of the main menu's document read only here.
constexpr std::size_t kSyncWriting = MainMenu_Text::kCloudSync + 1;
// The sync messages follow kCloudSync in the document in this order, so a string put in between
// would shift the ones after it.
constexpr std::size_t kSyncReading = MainMenu_Text::kCloudSync + 2;
constexpr std::size_t kSyncWritten = MainMenu_Text::kCloudSync + 3;
constexpr std::size_t kSyncLoaded = MainMenu_Text::kCloudSync + 4;
constexpr std::size_t kSyncFailed = MainMenu_Text::kCloudSync + 5;

// Stops at the limits, which suits volumes and the delay: with limits 0 and 10, a step up from 10
// stays at 10.
int Clamped(int value, int setting) {
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[std::size_t(setting)];
    return std::clamp(value, limits.min, limits.max);
}

// A step past either end lands on the other: with limits 0 and 1, 2 gives 0 and -1 gives 1. A
// larger overshoot also lands on the end itself, so this is meant for steps of one.
int Wrapped(int value, int setting) {
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[std::size_t(setting)];
    return value > limits.max ? limits.min : value < limits.min ? limits.max : value;
}

// Up past the highest unlocked choice comes back to the first; down past the first goes to
// the highest unlocked.
int Cycled(int value, int highest) {
    // With highest 2, a value of 3 gives 0 and -1 gives 2. With nothing unlocked highest is 0, and
    // a step either way stays at 0.
    return value > highest ? 0 : value < 0 ? highest : value;
}

} // namespace

// Halves the display's rate when the half is at least 60, and otherwise keeps the full rate: 120
// gives 60 and 144 gives 72, while 90 stays 90 because its half is 45. The division drops the
// fraction, so 119 counts as 59 and stays 119.
int MainMenu_Navigation::FrameRateFor(int refreshRate) {
    const int half = refreshRate / 2;
    return half <= 59 ? refreshRate : half;
}

std::string MainMenu_Navigation::SavedGameDescription(const std::tm& when) {
    // tm counts years from 1900 and months from 0, hence the additions below. snprintf cuts the
    // text at the buffer's size instead of writing past it.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min);
    return std::string("Saved game at ") + text;
}

void MainMenu_Navigation::BuildMenuLists() {
    // Further panels are accepted because a MenuPanel component can describe them. Fewer are a
    // content error, since the code reaches the known ones by fixed index.
    constexpr std::size_t kKnownPanels = std::size_t(kHowToPlay) + 1;
    if (m_Menus.size() < kKnownPanels) {
        sky::contentError("MainMenu_Navigation: \"m_Menus\" lists " +
                          std::to_string(m_Menus.size()) + " panels, not the " +
                          std::to_string(kKnownPanels) + " it knows (and any after them)");
    }
    // A copy, so that m_Main keeps its own size. The quit button comes right after its rows, which
    // is why CloseQuitQuestion can use m_Main.size() as the quit row's index.
    std::vector<sky::TextLabel*> title = m_Main;
    if (btn_Quit) {
        title.push_back(btn_Quit);
    }
    const std::vector<sky::TextLabel*> information = {
        &btn_PrivatePolicy->component<sky::TextLabel>(), btn_HowToPlay};
    menuBtnList = {title,       m_PlayMode,   m_StageSelect, m_Settings, m_Options,
                   m_PowerUps,  m_Characters, m_Robots,      m_Stats,    m_Statistics,
                   information, {},           m_Ask};
    // Panels past the listed ones start with an empty list. A MenuPanel then supplies its own
    // buttons, and these also replace a list given above.
    menuBtnList.resize(m_Menus.size());
    for (std::size_t panel = 0; panel < m_Menus.size(); ++panel) {
        if (const MenuPanel* described = m_Menus[panel]->getComponent<MenuPanel>()) {
            menuBtnList[panel] = described->buttons;
        }
    }
}

// An index outside m_Menus and a panel without a MenuPanel both give null, so callers need one
// test for the two.
const MenuPanel* MainMenu_Navigation::Described(int panel) const {
    return panel >= 0 && panel < int(m_Menus.size())
               ? m_Menus[std::size_t(panel)]->getComponent<MenuPanel>()
               : nullptr;
}

int MainMenu_Navigation::FlightTo(int from, int to, bool deeper) const {
    // The how-to-play page stands where the information page does.
    if (from == kHowToPlay || to == kHowToPlay) {
        const int start = from == kHowToPlay ? kInformation : from;
        const int end = to == kHowToPlay ? kInformation : to;
        // Moving between the information and how-to-play pages gives -1 in place of a clip. For
        // other pairs the second call finds neither end on the how-to-play page and goes on to
        // choose a clip.
        return start == end ? -1 : FlightTo(start, end, deeper);
    }
    // The deeper panel supplies the clip in both directions: it is the target on the way in and
    // the panel being left on the way out.
    if (const MenuPanel* described = Described(deeper ? to : from)) {
        return described->flightClip;
    }
    return FlightClip(from, to, deeper);
}

void MainMenu_Navigation::awake() {
    sky::AppDisplay& display = *world().platform().display;
    // Full screen is the player's choice (the command line, or F11), never the menu's.
    display.setScreenSleepAllowed(false);
    display.setTargetFrameRate(FrameRateFor(display.refreshRate()));
    BuildMenuLists();
    ResolvePrivacyPages();
    // The store has to be read before LanguageApply, LoadSounds and the shader choice below, as
    // all of them take their values from op_Settings.
    if (DataHolder::FirstPlay()) {
        LoadStore();
    }
    // Must come before start, which puts lock pictures and the locked material in place. Copies
    // taken after that would hand back the locks as the unlocked looks.
    KeepUnlockedLooks();
    LanguageApply();
    menuPos = 0;
    c_audioS_Cam = getComponent<sky::SoundEmitter>();
    for (sky::SpriteRenderer* r : sortLayer1) {
        r->sortingOrder = 3;
    }
    sortLayer1.clear();
    for (sky::SpriteRenderer* r : sortLayer2) {
        r->sortingOrder = 2;
    }
    sortLayer2.clear();
    world().setTimeScale(1.0f);
    LoadSounds();
    if (DataHolder::op_Settings[DataHolder::kSimpleGraphics] == 1) {
        for (const auto& looks : m_charLooks) {
            for (const auto& [renderer, look] : looks) {
                look->setShader(kToon);
            }
        }
        materials[kRobotLook]->setShader(kToon);
    }
}

// What the icons and the showcase characters show while unlocked, for the locks to give back,
// and the ink the service rows read in while they can be used.
void MainMenu_Navigation::KeepUnlockedLooks() {
    for (const sky::TextLabel* row : m_Stats) {
        // Taken before the first GPG_Check, which can grey the service rows; the ink of row n is
        // found again at m_rowInks[n].
        m_rowInks.push_back(row->colour);
    }
    for (const sky::SpriteRenderer* icon : m_Icons) {
        // An empty slot still adds an entry, so that a picture has the same index here as its icon
        // has in m_Icons.
        m_iconPictures.push_back(icon ? icon->texture : nullptr);
    }
    for (sky::SceneObject* c : chars) {
        std::vector<sky::MeshRenderer*> renderers;
        c->getComponentsInChildren(renderers, true);
        // A character without renderers still gets an entry, which keeps m_charLooks[e] belonging
        // to chars[e].
        auto& looks = m_charLooks.emplace_back();
        for (sky::MeshRenderer* r : renderers) {
            looks.push_back({r, r->sharedMaterial()});
        }
    }
}

void MainMenu_Navigation::LoadSounds() {
    sky::Platform& platform = world().platform();
    const sky::AudioClipLibrary& sounds = world().audioClips();
    musicTitle =
        platform.music->load(sky::contentFile(sounds.folder(), "music_title.ogg", "music"));
    // A music setting of 7 plays at 0.7, while the same effects setting gives 0.35. SetVolumeANA
    // repeats these factors, so change them in both places.
    platform.music->setVolume(musicTitle,
                              float(DataHolder::op_Settings[DataHolder::kMusicVolume]) * 0.1f);
    platform.music->setLooping(musicTitle, true);
    platform.soundPool->makePool(1);
    soundMenu = platform.soundPool->load(sounds.file("menuSelectFx.ogg"));
    platform.soundPool->setVolume(
        soundMenu, float(DataHolder::op_Settings[DataHolder::kEffectsVolume]) * 0.05f);
    soundRefused = platform.soundPool->load(sounds.file("menuRefusedFx.ogg"));
    platform.soundPool->setVolume(
        soundRefused, float(DataHolder::op_Settings[DataHolder::kEffectsVolume]) * 0.05f);
    if (c_audioS_GUI) {
        c_audioS_GUI->setEnabled(false);
    }
}

// The store is read once a process; later visits keep what memory holds.
void MainMenu_Navigation::LoadStore() {
    sky::Platform& platform = world().platform();
    const bool gamepad = !input().connectedGamepads().empty();
    StoredProgress::Load(*platform.store, platform.display->systemLanguage(), gamepad);
    // After the first start the loaded control keys stand, and neither the keys nor the scheme is
    // chosen here again.
    if (!DataHolder::FirstAccess()) {
        return;
    }
    StoredProgress::ChooseKeysOnFirstStart(*platform.store, gamepad,
                                           platform.display->touchScreen());
    m_schemeAwaitsGamepads = true;
}

// The last write before leaving the menu, made by StageStart and QuitGame. It clears the mark that
// SaveChange leaves set.
void MainMenu_Navigation::SaveOptions() {
    StoredProgress::SaveOptions(*world().platform().store);
    toSave = false;
}

// A change reaches the store at once, as in the arena: a player may close the window from
// the menu. toSave stays set, so the stage start writes again what a failed write missed.
void MainMenu_Navigation::SaveChange() {
    toSave = true;
    StoredProgress::SaveOptions(*world().platform().store);
}

// Values adopted from the cloud copy are kept at once, so a crash cannot lose them.
void MainMenu_Navigation::StoreRecord() {
    sky::KeyValueStore& store = *world().platform().store;
    StoredProgress::SaveBestScores(store);
    StoredProgress::SalvaStats(store, false, false);
}

void MainMenu_Navigation::start() {
    sky::Platform& platform = world().platform();
    // StageStart clears FirstPlay before it loads the arena, so a return to the menu skips this
    // and goes on with the services already initialised.
    if (DataHolder::FirstPlay()) {
        platform.services->initialise({.savedGames = true, .debugLog = true});
    }
    GPG_Check();
    botElimSum = DataHolder::RobotsDestroyed();
    // A group's icons stand in a run, so choice 2 puts the marker on the icon at kPowerUpIcons +
    // 2.
    MoveMarker(kPowerUpMarker,
               kPowerUpIcons + std::size_t(DataHolder::op_Options[DataHolder::kPowerUpChoice]));
    MoveMarker(kSkinMarker,
               kSkinIcons + std::size_t(DataHolder::op_Options[DataHolder::kSkinChoice]));
    materials[kRobotLook]->setMainTexture(
        botTextures[std::size_t(DataHolder::op_Options[DataHolder::kSkinChoice])]);
    ChangePowerUpIcons();
    ChangeColorIcon();
    ChangeCharLock();
    SelectCharacter();
    m_Icons[kCharacterLock]->sceneObject().setActive(
        !DataHolder::CharacterUnlocked(DataHolder::op_Options[DataHolder::kCharacterChoice]));
    // Has to be known before LockTexts, which shows the daily line only when today's play is used
    // up.
    dailyPlay = StoredProgress::DailyPlayedOn(*platform.store, platform.display->localDate());
    m_Icons[kPlayedTodayIcon]->sceneObject().setActive(dailyPlay);
    LockTexts();
    StartOpeningFlight();
}

void MainMenu_Navigation::OpeningFlightStarted() {
    // The routine starts together with the rising clip because its first wait is measured from
    // that clip's beginning. Without a robot only the music starts.
    if (botAnim) {
        botAnim->play(kRising);
        startRoutine(BotAnimations());
    }
    world().platform().music->play(musicTitle);
}

// Alternates between a randomly picked stand and the first one for as long as the routine runs.
// Each wait ends kBotFade early, so that the blend starts while the old clip still has frames
// left: a clip of 2 seconds is left after 1.9.
sky::Routine MainMenu_Navigation::BotAnimations() {
    for (;;) {
        // From the second round on, this length times the first stand's turn.
        co_await sky::wait(botAnim->state(kRising).length() - kBotFade);
        const char* stand = kStands[sky::Random::range(0, 3)];
        botAnim->crossFade(stand, kBotFade);
        co_await sky::wait(botAnim->state(stand).length() - kBotFade);
        botAnim->crossFade(kStands[0], kBotFade);
    }
}

void MainMenu_Navigation::update() {
    // Gamepads plugged in before the start are announced with the first frame's input.
    if (m_schemeAwaitsGamepads) {
        // Cleared whether or not a gamepad is found, so the check is made on a single frame and a
        // gamepad plugged in later does not change the scheme here.
        m_schemeAwaitsGamepads = false;
        if (!input().connectedGamepads().empty()) {
            DataHolder::op_Settings[DataHolder::kControlScheme] = DataHolder::kControlGamepad;
            world().platform().store->setInt(
                StoredProgress::SettingKey(int(DataHolder::kControlScheme)),
                DataHolder::kControlGamepad);
            TextChange(kSettingsPanel, int(DataHolder::kControlScheme));
        }
    }
    if (m_syncWaiting) {
        // Unscaled, so the timeout counts real seconds whatever the time scale is.
        m_syncWaited += time().unscaledDeltaTime;
        if (m_syncWaited > kSyncTimeout) {
            // This clears m_syncWaiting, so a timeout is reported once. An answer that arrives
            // later is dropped, because the callbacks test the same flag.
            SyncFailed();
        }
    }
    // The pointer is placed in the current panel's own units.
    sky::SceneObject* panel = m_Menus[std::size_t(menuID)];
    if (m_Pointer->parent() != panel) {
        m_Pointer->setParent(panel, false);
    }
    // A screen of the game services takes the keys; the frame it closes in is still its own.
    const bool serviceScreen =
        world().platform().services->screen().kind != sky::ServiceScreen::Kind::None;
    const bool screenWasUp = m_serviceScreenUp;
    m_serviceScreenUp = serviceScreen;
    // changingMenu and connectingGPG both hold the input back, so a path that sets either of them
    // has to clear it on every way out, or the menu stops answering.
    if (!changingMenu && !connectingGPG && !serviceScreen && !screenWasUp) {
        MenuInput();
    }
}

// An answer from the services can arrive after the menu is gone. The callbacks hold the same flag
// and read it before they touch the component, so it has to turn false here.
void MainMenu_Navigation::onDestroy() {
    *m_alive = false;
}

void MainMenu_Navigation::PointerChange() {
    if (!m_Pointer->activeSelf()) {
        m_Pointer->setActive(true);
    }
    m_Pointer->setParent(m_Menus[std::size_t(menuID)], false);
    // Callers that want the pointer to move silently set changingMenu first, as AskQuit,
    // CloseQuitQuestion and ArrowsClick do.
    if (MovePointer(false, 0.63f) && !changingMenu) {
        PlayMenuSound();
    }
}

void MainMenu_Navigation::TapHit(sky::Collider& collider, bool onArrows) {
    sky::SceneObject& hit = collider.sceneObject();
    // Handled before menuPos is set, so opening the policy leaves the chosen row as it was.
    if (&hit == btn_PrivatePolicy) {
        OpenPrivacyPolicy();
        navigating = changingMenu = false;
        PlayMenuSound();
        return;
    }
    // ButtonConfirm acts on this row. For an arrow, ArrowsClick replaces it with the row the arrow
    // belongs to.
    menuPos = ButtonIndex(hit);
    if (onArrows) {
        ArrowsClick(collider);
    } else if (&hit == m_Menus[kInfoTap]) {
        // One tap target with three uses: it opens the information page from the title, closes the
        // quit question, and goes back to the title from any other panel.
        if (menuID == kTitle) {
            NextMenu(kInformation, true);
        } else if (menuID == kQuitPanel) {
            CloseQuitQuestion();
        } else {
            NextMenu(kTitle, false);
        }
    } else {
        ButtonConfirm();
    }
}

// Leaves m_refused set, so that the ClickUnlessRefused at the end of the same action adds no menu
// click to the refusal sound.
void MainMenu_Navigation::Refuse(sky::SceneObject& element) {
    world().platform().soundPool->play(soundRefused, 1.0f, sky::SoundPool::kSameAsLeft, 1, false,
                                       1.0f);
    refusalShake->Shake(element);
    m_refused = true;
}

// Ends every action of HorizontalNav and ButtonConfirm. It is also what clears the flag, so an
// action that could refuse but skipped this call would silence the next one's click.
void MainMenu_Navigation::ClickUnlessRefused() {
    if (!m_refused) {
        PlayMenuSound();
    }
    m_refused = false;
}

void MainMenu_Navigation::LockTexts() {
    if (guideStrings.empty()) {
        return; // before the texts are read
    }
    const auto line = [this](sky::TextLabel& label,
                             const std::optional<UnlockProgress::Goal>& goal) {
        // No goal hides the label, so its old text does not need to be cleared.
        label.sceneObject().setActive(goal.has_value());
        if (goal) {
            label.setText(GuideTexts::GoalLine(guideStrings, *goal));
        }
    };
    line(*dailyLockText, dailyPlay ? std::optional(UnlockProgress::ForDaily()) : std::nullopt);
    // The numbers are UnlockProgress's kinds, 3 for the power-ups' line and 0 for the skins', and
    // have to follow its numbering.
    line(*powerUpLockText, UnlockProgress::NextOfKind(3));
    line(*skinLockText, UnlockProgress::NextOfKind(0));
    const int character = DataHolder::op_Options[DataHolder::kCharacterChoice];
    // This line depends on the character on show and not on the next unlock of its kind, so it has
    // to be refreshed whenever the choice changes.
    line(*characterLockText, DataHolder::CharacterUnlocked(character)
                                 ? std::nullopt
                                 : std::optional(UnlockProgress::ForCharacter(character)));
}

void MainMenu_Navigation::OpenPrivacyPolicy() {
    world().platform().display->openUrl(
        PrivacyPolicyAddress(DataHolder::op_Settings[DataHolder::kLanguage]));
}

const std::string& MainMenu_Navigation::PrivacyPolicyAddress(int language) const {
    // Filled by ResolvePrivacyPages in awake, with one address for each language at the index
    // LanguageIndex gives.
    return m_privacyAddresses[std::size_t(TextDocument::LanguageIndex(language))];
}

// Every language's page is looked for at the start, so a missing one stops the game there
// with its name rather than failing quietly when the button is pressed.
void MainMenu_Navigation::ResolvePrivacyPages() {
    constexpr std::string_view kLanguageField = "{language}";
    const std::filesystem::path& content = world().platform().assetDir;
    for (std::size_t language = 0; language < m_privacyAddresses.size(); ++language) {
        std::string page = privacyPolicyPage;
        // With "privacy_{language}.html" and a language named "en", the page is "privacy_en.html".
        // A name without the field serves every language, and only the first field in a name is
        // replaced.
        if (const std::size_t at = page.find(kLanguageField); at != std::string::npos) {
            page.replace(at, kLanguageField.size(), TextDocument::languages[language]);
        }
        // A web address is kept as it is, since there is no content file to look for.
        if (sky::isWebAddress(page)) {
            m_privacyAddresses[language] = page;
            continue;
        }
        // A page that gives no file goes on as an empty path, so that it meets the same
        // isLocalPage test and error message as a file of the wrong sort. The error code keeps
        // absolute from throwing on a file system error; it then returns an empty path.
        const std::optional<std::filesystem::path> file = sky::contentPathInside(content, page);
        std::error_code error;
        const std::filesystem::path absolute =
            file ? std::filesystem::absolute(*file, error).lexically_normal() : "";
        const std::string address = sky::fileUrl(absolute);
        if (!sky::isLocalPage(address)) {
            sky::contentError("the privacy page \"" + page + "\" is neither a web address nor an " +
                              "HTML file in the content folder " + content.string());
        }
        m_privacyAddresses[language] = address;
    }
}

void MainMenu_Navigation::ArrowsClick(sky::Collider& arrow) {
    const int a = ArrowIndex(arrow);
    if (a < 0) {
        sky::contentError("'" + arrow.sceneObject().name() +
                          "' is on the arrows' layer but is none of the main menu's arrows");
    }
    // changingMenu keeps PointerChange silent. HorizontalNav then clears both flags and ends with
    // the one sound for this click.
    navigating = changingMenu = true;
    // Arrows come in pairs, the even one stepping down and the odd one up, and the table gives
    // each its row. Arrow 5 acts on row 1 with +1, and arrow 12 on row 6 with -1.
    static constexpr int kRows[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 6, 6};
    // The last two pairs are counted from the end: first the effects' arrows, then the text
    // size's. An arrow between the table and these pairs acts on row 0.
    constexpr int kEffectsArrows = int(kArrowCount) - 4;
    constexpr int kTextSizeArrows = int(kArrowCount) - 2;
    menuPos = a < int(std::size(kRows)) ? kRows[a]
              : a >= kTextSizeArrows    ? int(kTextSizeRow)
              : a >= kEffectsArrows     ? int(kEffectsRow)
                                        : 0;
    PointerChange(); // the highlight goes where the click acts
    HorizontalNav(a % 2 == 1 ? +1 : -1);
}

void MainMenu_Navigation::HorizontalNav(int d) {
    switch (menuID) {
    case kStage:
        // Adding 3 keeps the remainder from going negative: from stage 0 a step of -1 gives (0 - 1
        // + 3) % 3 = 2. A locked stage can be looked at here, and ConfirmStage refuses to start
        // it.
        DataHolder::GameStage((DataHolder::GameStage() + d + 3) % 3); // locked ones too
        TextChange(kStage, menuPos);
        break;
    case kSettingsPanel:
        SettingChange(menuPos, d);
        SaveChange();
        // A new language changes the labels of the whole menu, so the texts are loaded again; any
        // other setting redraws its own row.
        if (menuPos == kLanguageRow) {
            LanguageApply();
        } else {
            TextChange(kSettingsPanel, menuPos);
        }
        break;
    case kPowerUpsPanel:
        PowerUpChange(d);
        break;
    case kCharactersPanel:
        CharacterChange(d);
        break;
    case kRobotsPanel:
        SkinChange(d);
        break;
    default:
        break;
    }
    navigating = changingMenu = false;
    ClickUnlessRefused();
}

void MainMenu_Navigation::SettingChange(int row, int d) {
    // This row and the text size's have no place in op_Settings, so both must be dealt with before
    // the row number is used as an index.
    if (row == kEffectsRow) {
        DataHolder::ReducedEffects(!DataHolder::ReducedEffects()); // two values: either way flips
        return;
    }
    if (row == kTextSizeRow) {
        DataHolder::LargerText(!DataHolder::LargerText());
        return;
    }
    auto& settings = DataHolder::op_Settings;
    const auto setting = std::size_t(row);
    switch (setting) {
    case DataHolder::kSimpleGraphics:
    case DataHolder::kLanguage:
    case DataHolder::kControlScheme:
        // These are lists of choices, so they go round; the volumes and the start delay below stop
        // at their limits.
        settings[setting] = Wrapped(settings[setting] + d, row);
        break;
    case DataHolder::kEffectsVolume:
        settings[setting] = Clamped(settings[setting] + d, row);
        if (c_audioS_GUI) {
            c_audioS_GUI->setVolume(float(settings[setting]) * 0.1f);
        }
        // Applied before HorizontalNav ends with its menu sound, so the step is heard at the
        // volume just chosen.
        SetVolumeANA();
        break;
    case DataHolder::kMusicVolume:
        settings[setting] = Clamped(settings[setting] + d, row);
        if (c_audioS_Cam) {
            c_audioS_Cam->setVolume(float(settings[setting]) * 0.1f);
        }
        SetVolumeANA();
        break;
    case DataHolder::kStartDelay:
        settings[setting] = Clamped(settings[setting] + d, row);
        break;
    default: // the tilt centre's row and the back row have no value to step
        break;
    }
}

void MainMenu_Navigation::PowerUpChange(int d) {
    const int wanted = DataHolder::op_Options[DataHolder::kPowerUpChoice] + d;
    // Only a step up onto a choice that exists but is locked is refused; going past the last one
    // is an ordinary return to 0. With 2 of 4 unlocked, a step up from 2 wants 3: icon 3 shakes
    // and the choice becomes 0.
    if (d > 0 && wanted > DataHolder::UnlockedPowerUps() && wanted <= DataHolder::kPowerUpCount) {
        Refuse(m_Icons[kPowerUpIcons + std::size_t(wanted)]->sceneObject());
    }
    const int choice = Cycled(wanted, DataHolder::UnlockedPowerUps());
    DataHolder::op_Options[DataHolder::kPowerUpChoice] = choice;
    MoveMarker(kPowerUpMarker, kPowerUpIcons + std::size_t(choice));
    TextChange(kPowerUpsPanel, 0);
    SaveChange();
}

void MainMenu_Navigation::CharacterChange(int d) {
    // Nine choices, 0 to 8, and adding 9 lets a step down from 0 reach 8. Locked characters can be
    // chosen for viewing, with the lock shown over them, until CharacterLockCheck sets the choice
    // back.
    const int choice = (DataHolder::op_Options[DataHolder::kCharacterChoice] + d + 9) % 9;
    DataHolder::op_Options[DataHolder::kCharacterChoice] = choice;
    m_Icons[kCharacterLock]->sceneObject().setActive(!DataHolder::CharacterUnlocked(choice));
    SelectCharacter();
    LockTexts();
    SaveChange();
}

void MainMenu_Navigation::SkinChange(int d) {
    const int wanted = DataHolder::op_Options[DataHolder::kSkinChoice] + d;
    // The same rule as for the power-ups: the locked skin's icon shakes, and the choice still goes
    // round to 0.
    if (d > 0 && wanted > DataHolder::UnlockedSkins() && wanted <= DataHolder::kSkinCount) {
        Refuse(m_Icons[kSkinIcons + std::size_t(wanted)]->sceneObject());
    }
    const int skin = Cycled(wanted, DataHolder::UnlockedSkins());
    DataHolder::op_Options[DataHolder::kSkinChoice] = skin;
    MoveMarker(kSkinMarker, kSkinIcons + std::size_t(skin));
    // The choice is used directly as an index, so botTextures needs an entry for each skin from 0
    // up to the highest unlocked.
    materials[kRobotLook]->setMainTexture(botTextures[std::size_t(skin)]);
    SaveChange();
}

// Copies a local position, so the marker lands on the icon only if both are placed in the same
// parent space.
void MainMenu_Navigation::MoveMarker(std::size_t marker, std::size_t icon) {
    m_Icons[marker]->transform().setLocalPosition(m_Icons[icon]->transform().localPosition());
}

// Puts a locked choice back to 0, the random character, and refreshes what shows it: the figure,
// the lock icon and the lock's line. An unlocked choice passes without a write to the store, so
// repeated calls do no harm.
void MainMenu_Navigation::CharacterLockCheck() {
    if (!DataHolder::CharacterUnlocked(DataHolder::op_Options[DataHolder::kCharacterChoice])) {
        DataHolder::op_Options[DataHolder::kCharacterChoice] = 0;
        SelectCharacter();
        m_Icons[kCharacterLock]->sceneObject().setActive(false);
        LockTexts();
        SaveChange();
    }
}

void MainMenu_Navigation::ButtonConfirm() {
    switch (menuID) {
    case kTitle:
        ConfirmTitle();
        break;
    case kPlayMode:
        ConfirmPlayMode();
        break;
    case kStage:
        ConfirmStage();
        break;
    case kSettingsPanel:
        ConfirmSettings();
        break;
    case kOptionsPanel:
        ConfirmOptions();
        break;
    case kPowerUpsPanel:
    case kCharactersPanel:
    case kRobotsPanel:
        ConfirmChoice();
        break;
    case kScoresPanel:
        ConfirmScores();
        break;
    case kStatisticsPanel:
        ButtonBack();
        break;
    case kInformation:
        // The statement is one key away for players without a pointer.
        if (menuPos == kHowToPlayRow) {
            NextMenu(kHowToPlay, true);
        } else {
            OpenPrivacyPolicy();
        }
        break;
    case kQuitPanel:
        ConfirmQuit();
        break;
    default:
        // A panel added through MenuPanel needs no case of its own for going back: its backRow
        // leads to ButtonBack, which reads backTo. Its other rows do nothing here.
        if (Described(menuID) && menuPos == Described(menuID)->backRow) {
            ButtonBack();
        }
        break;
    }
    navigating = changingMenu = false;
    ClickUnlessRefused();
}

void MainMenu_Navigation::ConfirmTitle() {
    // Indexed by the title's row, so the order must match the buttons in m_Main. A row outside the
    // table leads to the quit question if it is on the panel.
    static constexpr int kDeeper[] = {kPlayMode, kSettingsPanel, kOptionsPanel, kScoresPanel};
    if (menuPos >= 0 && menuPos < int(std::size(kDeeper))) {
        NextMenu(kDeeper[menuPos], true);
    } else if (MenuPosOnPanel()) {
        AskQuit();
    }
}

void MainMenu_Navigation::ConfirmPlayMode() {
    // The row number is also the game mode, 0 for normal and 1 for daily. StageStart tests for
    // that 1, and the mode's name is found at kNormalMode plus the row, so reordering the rows
    // would change all three.
    if (menuPos == kNormalRow || (menuPos == kDailyRow && !dailyPlay)) {
        DataHolder::GameMode(menuPos);
        m_StageSelect[kStartRow]->setText(String(MainMenu_Text::kStageStart));
        m_Text_ops[kModeText]->setText(String(MainMenu_Text::kNormalMode + std::size_t(menuPos)));
        NextMenu(kStage, true);
        TextChange(kStage, 0);
    } else if (menuPos == kDailyRow) {
        Refuse(m_PlayMode[kDailyRow]->sceneObject());
    } else if (menuPos == kSignInRow) {
        GPGConnect();
    } else if (menuPos == kPlayModeBackRow) {
        ButtonBack();
    }
}

void MainMenu_Navigation::ConfirmStage() {
    if (menuPos == kStartRow && DataHolder::StageUnlocked(DataHolder::GameStage())) {
        StageStart();
    } else if (menuPos == kStartRow) {
        // The picture shakes because it is what shows the lock for a stage that cannot be started.
        Refuse(m_Icons[kStagePicture]->sceneObject());
    } else if (menuPos == kStageBackRow) {
        ButtonBack();
    }
}

void MainMenu_Navigation::ConfirmSettings() {
    if (menuPos == kTiltCentreRow) {
        SetTiltCenter();
        SaveChange();
    } else if (menuPos == kSettingsBackRow) {
        ButtonBack();
    }
}

void MainMenu_Navigation::ConfirmOptions() {
    if (menuPos >= kPowerUpRow && menuPos <= kSkinRow) {
        // The three rows match three consecutive panels: row 1 opens kPowerUpsPanel + 1, the
        // characters.
        NextMenu(kPowerUpsPanel + menuPos, true);
    } else if (menuPos == kOptionsBackRow) {
        ButtonBack();
    }
}

// The power-up, character and skin panels: the character panel checks the lock on its way
// out, and on its first row too.
void MainMenu_Navigation::ConfirmChoice() {
    if (menuPos == kChoiceBackRow) {
        ButtonBack();
    } else if (menuPos == kChoiceRow && menuID == kCharactersPanel) {
        CharacterLockCheck();
    }
}

void MainMenu_Navigation::ConfirmScores() {
    sky::GameServices& services = *world().platform().services;
    // While signed out, the leaderboards, achievements and cloud rows match no branch and do
    // nothing.
    const bool signedIn = DataHolder::conectedGPG;
    if (menuPos == kLeaderboardsRow && signedIn) {
        services.showLeaderboards();
    } else if (menuPos == kAchievementsRow && signedIn) {
        services.showAchievements();
    } else if (menuPos == kStatisticsRow) {
        NextMenu(kStatisticsPanel, true);
    } else if (menuPos == kCloudSaveRow && signedIn && !savedGameSuccess) {
        GPG_SavedGame();
    } else if (menuPos == kScoresBackRow) {
        ButtonBack();
    }
}

void MainMenu_Navigation::ConfirmQuit() {
    if (menuPos == kYesRow) {
        QuitGame();
    } else if (menuPos == kNoRow) {
        CloseQuitQuestion();
    }
}

void MainMenu_Navigation::ButtonBack() {
    changingMenu = true;
    switch (menuID) {
    case kTitle:
        // Going back from the title leads on to the information page; leaving the game has its own
        // row.
        NextMenu(kInformation, true);
        break;
    case kStage:
        NextMenu(kPlayMode, false);
        break;
    case kCharactersPanel:
        // Checked before the panel is left, so that a locked character which was only being looked
        // at does not stay chosen.
        CharacterLockCheck();
        NextMenu(kOptionsPanel, false);
        break;
    case kPowerUpsPanel:
    case kRobotsPanel:
        NextMenu(kOptionsPanel, false);
        break;
    case kStatisticsPanel:
        NextMenu(kScoresPanel, false);
        break;
    case kQuitPanel:
        CloseQuitQuestion();
        break;
    default:
        // Panels without a case here go where their MenuPanel says, and to the title if they have
        // none.
        NextMenu(Described(menuID) ? Described(menuID)->backTo : kTitle, false);
        break;
    }
}

// The question stands where the title was, so no flight is needed either way.
void MainMenu_Navigation::AskQuit() {
    // The question replaces the title in place, so the swap is not made while a flight is still
    // moving between panels.
    if (Flying()) {
        return;
    }
    m_Menus[kTitle]->setActive(false);
    m_Menus[kQuitPanel]->setActive(true);
    menuID = kQuitPanel;
    menuPos = 0;
    changingMenu = true; // the pointer moves without a click of its own
    PointerChange();
    navigating = changingMenu = false;
}

void MainMenu_Navigation::CloseQuitQuestion() {
    m_Menus[kQuitPanel]->setActive(false);
    m_Menus[kTitle]->setActive(true);
    menuID = kTitle;
    menuPos = int(m_Main.size()); // back on the quit row
    changingMenu = true;
    PointerChange();
    navigating = changingMenu = false;
}

// The loop ends at the end of the frame and closes the store; what changed here is kept.
void MainMenu_Navigation::QuitGame() {
    // On a first start the options are written even if the player changed nothing.
    if (toSave || DataHolder::FirstAccess()) {
        SaveOptions();
    }
    world().requestQuit();
}

void MainMenu_Navigation::StageStart() {
    sky::Platform& platform = world().platform();
    m_Menus[kStage]->setActive(false);
    ShowBar(kWordmark, false);
    ShowBar(kLoadingBar, true);
    ShowBar(kStartCover, true);
    if (toSave || DataHolder::FirstAccess()) {
        SaveOptions();
    }
    m_Pointer->setActive(false);
    // Mode 1 is the daily play. It is marked before the arena loads, so the day's play counts as
    // used even if the round is left early.
    if (DataHolder::GameMode() == 1) {
        StoredProgress::MarkDailyPlay(*platform.store, platform.display->localDate());
    }
    // From here on the menu's sounds are gone, so nothing after this may play one. LoadSounds
    // loads them again in the next awake.
    platform.music->pause(musicTitle);
    platform.music->release(musicTitle);
    platform.soundPool->release();
    DataHolder::FirstPlay(false);
    world().loadScene(kArenaScene);
}

void MainMenu_Navigation::SetTiltCenter() {
    const sky::Vec3 gravity = input().acceleration();
    // The way the device is held now becomes the centre, kept as the x and y parts alone. The
    // label reads the value back from DataHolder, so it shows what was stored.
    DataHolder::TiltCenter({gravity.x, gravity.y});
    m_Text_ops[kSettingTexts + kTiltCentreRow]->setText(TiltCenterText(DataHolder::TiltCenter()));
}

// Brings the loaded music and menu sound to the volumes now in op_Settings, using the same factors
// as LoadSounds.
void MainMenu_Navigation::SetVolumeANA() {
    sky::Platform& platform = world().platform();
    platform.music->setVolume(musicTitle,
                              float(DataHolder::op_Settings[DataHolder::kMusicVolume]) * 0.1f,
                              sky::MusicPlayer::kSameAsLeft);
    platform.soundPool->setVolume(
        soundMenu, float(DataHolder::op_Settings[DataHolder::kEffectsVolume]) * 0.05f,
        sky::SoundPool::kSameAsLeft);
}

void MainMenu_Navigation::SelectCharacter() {
    const int choice = DataHolder::op_Options[DataHolder::kCharacterChoice];
    // The random entry is switched itself, the others through their parents. Each of those
    // therefore needs a parent of its own, or hiding one would hide another.
    chars[kRandomCharacter]->setActive(choice == kRandomCharacter);
    for (int i = 1; i < int(chars.size()); ++i) {
        chars[std::size_t(i)]->parent()->setActive(i == choice);
    }
}

void MainMenu_Navigation::ChangeCharLock() {
    const int limit = DataHolder::UnlockedCharacters();
    // Entries 0 and 1 keep their looks at every limit. With a limit of 3, characters 2 and 3 get
    // their own materials and those from 4 up get the locked one; as both cases are written, it
    // can run again after the limit rises.
    for (std::size_t e = 2; e < chars.size(); ++e) {
        for (const auto& [renderer, look] : m_charLooks[e]) {
            renderer->setSharedMaterial(int(e) > limit ? materials[kLockedLook] : look);
        }
    }
}

void MainMenu_Navigation::ChangePowerUpIcons() {
    const int limit = DataHolder::UnlockedPowerUps();
    // Icon 0 is left alone because choice 0 needs no unlock. With a limit of 2, icons 1 and 2 show
    // their kept pictures and icons 3 and 4 the lock.
    for (int p = 1; p <= 4; ++p) {
        const std::size_t icon = kPowerUpIcons + std::size_t(p);
        m_Icons[icon]->texture = p > limit ? lockPicture : m_iconPictures[icon];
    }
}

void MainMenu_Navigation::ChangeColorIcon() {
    const int limit = DataHolder::UnlockedSkins();
    for (int k = 1; k <= 4; ++k) {
        const std::size_t icon = kSkinIcons + std::size_t(k);
        // The kept picture is written back as well as the lock, so skins gained through a sync
        // lose their lock when this runs again.
        m_Icons[icon]->texture = k > limit ? lockPicture : m_iconPictures[icon];
    }
}

// Asks the services for the present state and brings the light, the sign-in text and the service
// rows into line with it. It also ends what GPGConnect began, showing the play mode panel and
// freeing the input. start calls it too, so it must work with no sign-in under way.
void MainMenu_Navigation::GPG_Check() {
    const bool signedIn = world().platform().services->isSignedIn();
    DataHolder::conectedGPG = signedIn;
    sky::SpriteRenderer& light = *m_Icons[kServiceLight];
    light.colour = signedIn ? kSignedInLight : kSignedOutLight;
    if (auto* pulse = light.getComponent<IconPulse>()) {
        pulse->setEnabled(!signedIn);
    }
    // The pulse that was just switched off may have left the light at another size.
    if (signedIn) {
        light.transform().setLocalScale(sky::Vec3(kLightScale));
    }
    // String must not be asked for an index while the list is empty, so the label stays blank
    // until the texts are read.
    m_Text_ops[kSignInText]->setText(
        stringList.empty()
            ? std::string()
            : String(signedIn ? MainMenu_Text::kSignIn + 1 : MainMenu_Text::kSignIn));
    for (const std::size_t row : kServiceRows) {
        m_Stats[row]->colour = signedIn ? m_rowInks[row] : kRowOff;
    }
    m_Menus[kPlayMode]->setActive(true);
    ShowBar(kSignInShade, false);
    ShowBar(kServiceStatusBar, false);
    ShowBar(kServiceBar, true);
    connectingGPG = navigating = changingMenu = false;
}

void MainMenu_Navigation::GPGConnect() {
    sky::GameServices& services = *world().platform().services;
    connectingGPG = true;
    BarText(kServiceStatusBar, String(MainMenu_Text::kSigningIn));
    ShowBar(kSignInShade, true);
    ShowBar(kServiceStatusBar, true);
    ShowBar(kServiceBar, false);
    m_Menus[kPlayMode]->setActive(false);
    // The same row signs out a player who is signed in. That path waits for no answer, so
    // GPG_Check follows at once and gives the menu back.
    if (DataHolder::conectedGPG) {
        BarText(kServiceStatusBar, "...");
        services.signOut();
        GPG_Check();
        return;
    }
    // The menu stays busy until the answer, which GPG_Check turns into the lights and rows.
    services.signIn([this, alive = m_alive](bool) {
        if (*alive) {
            // The state is asked for again and the answer's own value is not used, so a failed
            // sign-in also frees the menu.
            GPG_Check();
        }
    });
}

void MainMenu_Navigation::GPG_SavedGame() {
    connectingGPG = true;
    BarText(kServiceStatusBar, String(MainMenu_Text::kCloudSync));
    m_Menus[kScoresPanel]->setActive(false);
    ShowBar(kSyncShade, true);
    ShowBar(kSyncStatusBar, true);
    ShowBar(kScoresHint, false);
    BarText(kSyncStatusBar, "");
    // Each sync gets a number, which its callbacks carry. A late answer to a sync that timed out
    // then differs from the present number and is dropped.
    ++m_syncSerial;
    // The timeout starts counting here, so it includes the one-second pause at the start of
    // SavedGameSync.
    m_syncWaited = 0.0f;
    m_syncWaiting = true;
    startRoutine(SavedGameSync());
}

// Opens a chain of callbacks: the game is opened, then read, and then either written by SaveGame
// or taken over by PasteLoadedData. Success and failure both end in SavedGameResult.
sky::Routine MainMenu_Navigation::SavedGameSync() {
    co_await sky::wait(1.0f);
    const int serial = m_syncSerial;
    world().platform().services->openSavedGame(
        kSavedGameName, [this, alive = m_alive, serial](sky::ServiceStatus status, int game) {
            // The alive test must come first, because the other two read members of a component
            // that may be gone. They drop answers that belong to an earlier sync or come after the
            // timeout.
            if (*alive && serial == m_syncSerial && m_syncWaiting) {
                OnSavedGameOpened(status, game);
            }
        });
}

void MainMenu_Navigation::OnSavedGameOpened(sky::ServiceStatus status, int game) {
    if (status != sky::ServiceStatus::Success) {
        SyncFailed();
        return;
    }
    SyncStatus(kSyncReading);
    // Kept for SaveGame, which commits to this same opened game.
    currentSavedGame = game;
    const int serial = m_syncSerial;
    world().platform().services->readSavedGame(
        game,
        [this, alive = m_alive, serial](sky::ServiceStatus read, std::vector<std::uint8_t> bytes) {
            if (*alive && serial == m_syncSerial && m_syncWaiting) {
                OnSavedGameDataRead(read, bytes);
            }
        });
}

void MainMenu_Navigation::OnSavedGameDataRead(sky::ServiceStatus status,
                                              const std::vector<std::uint8_t>& bytes) {
    if (status != sky::ServiceStatus::Success) {
        SyncFailed();
        return;
    }
    const SavedGameRecord::Record local = SavedGameRecord::FromMemory();
    // A successful read without data means there is no record yet, so the device's own becomes the
    // first one.
    if (bytes.empty()) {
        SaveGame(local);
        return;
    }
    const auto cloud = SavedGameRecord::Parse(bytes);
    if (!cloud) {
        sky::logWarning("the cloud copy of the progress is not a record the game wrote; "
                        "it is left as it is");
        SyncFailed();
        return;
    }
    const SavedGameRecord::Merge merge = SavedGameRecord::MergeWith(local, *cloud);
    // Both ways go on with the merged record. If the device is newer, it goes to the cloud first
    // and reaches memory once that write succeeds; otherwise memory takes it directly and the
    // cloud is not written.
    if (merge.deviceNewer) {
        SaveGame(merge.merged);
    } else {
        PasteLoadedData(merge.merged);
    }
}

void MainMenu_Navigation::SaveGame(const SavedGameRecord::Record& record) {
    SyncStatus(kSyncWriting);
    const std::string text = SavedGameRecord::ToText(record);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int serial = m_syncSerial;
    // The callback keeps its own copy of the record, since the one passed in is a local of
    // OnSavedGameDataRead and is gone by the time a later answer comes.
    world().platform().services->commitSavedGame(
        currentSavedGame, SavedGameDescription(local),
        std::vector<std::uint8_t>(text.begin(), text.end()),
        [this, alive = m_alive, serial, record](sky::ServiceStatus status) {
            if (*alive && serial == m_syncSerial && m_syncWaiting) {
                OnSavedGameWritten(status, record);
            }
        });
}

void MainMenu_Navigation::OnSavedGameWritten(sky::ServiceStatus status,
                                             const SavedGameRecord::Record& record) {
    if (status != sky::ServiceStatus::Success) {
        SyncFailed();
        return;
    }
    // The cloud now holds the merged record; the device takes the cloud's higher values too.
    SavedGameRecord::ToMemory(record);
    StoreRecord();
    botElimSum = DataHolder::RobotsDestroyed();
    // The merged record can raise the unlock limits, so the icons and characters are drawn again
    // from the new values.
    ChangePowerUpIcons();
    ChangeColorIcon();
    ChangeCharLock();
    TextChange(kStatisticsPanel, -1);
    savedGameSuccess = true;
    SyncStatus(kSyncWritten);
    // Cleared before the result's pause, or update could time out a sync that has already
    // succeeded.
    m_syncWaiting = false;
    startRoutine(SavedGameResult());
}

void MainMenu_Navigation::PasteLoadedData(const SavedGameRecord::Record& record) {
    SavedGameRecord::ToMemory(record);
    // Saves what memory holds, so it has to follow ToMemory.
    StoreRecord();
    botElimSum = DataHolder::RobotsDestroyed();
    ChangePowerUpIcons();
    ChangeColorIcon();
    ChangeCharLock();
    TextChange(kStatisticsPanel, -1);
    SyncStatus(kSyncLoaded);
    savedGameSuccess = true;
    m_syncWaiting = false;
    startRoutine(SavedGameResult());
}

// Reached from each failing step and from the timeout. No progress has been put into memory at
// this point, and savedGameSuccess is still false, so the player can try again.
void MainMenu_Navigation::SyncFailed() {
    SyncStatus(kSyncFailed);
    m_syncWaiting = false;
    startRoutine(SavedGameResult());
}

void MainMenu_Navigation::SyncStatus(std::size_t string) {
    BarText(kSyncStatusBar, String(string));
}

sky::Routine MainMenu_Navigation::SavedGameResult() {
    if (savedGameSuccess) {
        // Greyed because ConfirmScores starts no second sync after a success.
        m_Stats[kCloudSaveRow]->colour = kRowOff;
    }
    // The message stays up for kResultShown seconds. connectingGPG is cleared last, so no input
    // reaches the menu before the scores panel is back.
    co_await sky::wait(kResultShown);
    m_Menus[kScoresPanel]->setActive(true);
    ShowBar(kSyncShade, false);
    ShowBar(kSyncStatusBar, false);
    ShowBar(kScoresHint, true);
    connectingGPG = false;
}

void MainMenu_Navigation::ShowBar(std::size_t bar, bool shown) {
    m_Bars[bar]->setActive(shown);
}

void MainMenu_Navigation::BarText(std::size_t bar, std::string_view text) {
    m_Bars[bar]->component<sky::TextLabel>().setText(text);
}

void MainMenu_Navigation::LanguageApply() {
    changingMenu = true;
    // Both lists must be replaced before TextChange, because the labels draw from the menu's
    // strings and the guide's.
    stringList = TextDocument::Strings(XmlFile, DataHolder::op_Settings[DataHolder::kLanguage],
                                       kStringCount);
    guideStrings = GuideTexts::Load(world().platform().assetDir,
                                    DataHolder::op_Settings[DataHolder::kLanguage]);
    world().platform().services->setLanguage(TextDocument::languages[std::size_t(
        TextDocument::LanguageIndex(DataHolder::op_Settings[DataHolder::kLanguage]))]);
    TextChange(-1, -1);
    changingMenu = false;
}

const std::string& MainMenu_Navigation::String(std::size_t index) const {
    // An assert is compiled out when NDEBUG is defined, so callers have to keep the index in range
    // themselves.
    assert(index < stringList.size());
    return stringList[index];
}

// Redraws the texts of panel m, or of the whole menu for -1. The row p counts only for the
// settings panel, and a panel without a case is left as it is.
void MainMenu_Navigation::TextChange(int m, int p) {
    if (stringList.empty()) {
        return;
    }
    switch (m) {
    case -1:
        FixedLabels();
        StageLabels();
        SettingsRow(-1);
        PowerUpLabels();
        StatisticsLabels();
        break;
    case kStage:
        StageLabels();
        break;
    case kSettingsPanel:
        SettingsRow(p);
        break;
    case kPowerUpsPanel:
        PowerUpLabels();
        break;
    case kStatisticsPanel:
        StatisticsLabels();
        break;
    default:
        break;
    }
}

void MainMenu_Navigation::FixedLabels() {
    // A panel's captions stand together in the document, so label i takes the string at
    // kTitleButtons + i. The order of the buttons therefore has to follow the document.
    for (std::size_t i = 0; i < m_Main.size(); ++i) {
        m_Main[i]->setText(String(MainMenu_Text::kTitleButtons + i));
    }
    m_PlayMode[kNormalRow]->setText(String(MainMenu_Text::kNormalMode));
    m_PlayMode[kDailyRow]->setText(String(MainMenu_Text::kNormalMode + 1));
    m_PlayMode[kPlayModeBackRow]->setText(String(MainMenu_Text::kBack));
    m_Text_ops[kSignInText]->setText(
        String(DataHolder::conectedGPG ? MainMenu_Text::kSignIn + 1 : MainMenu_Text::kSignIn));
    m_StageSelect[kStartRow]->setText(String(MainMenu_Text::kStageStart));
    m_Text_ops[kModeText]->setText(
        String(MainMenu_Text::kNormalMode + std::size_t(DataHolder::GameMode())));
    m_StageSelect[kStageBackRow]->setText(String(MainMenu_Text::kBack));
    for (std::size_t i = 0; i < std::size_t(MainMenu_Text::kSettingRows); ++i) {
        m_Settings[i]->setText(String(MainMenu_Text::kSettingButtons + i));
    }
    m_Settings[kEffectsRow]->setText(String(MainMenu_Text::kEffectsButton));
    m_Settings[kTextSizeRow]->setText(String(MainMenu_Text::kTextSizeButton));
    m_Settings.back()->setText(String(MainMenu_Text::kBack));
    // The last label is left out here because it is the back row, whose string is shared between
    // panels.
    for (std::size_t i = 0; i + 1 < m_Options.size(); ++i) {
        m_Options[i]->setText(String(MainMenu_Text::kOptionButtons + i));
    }
    m_Options.back()->setText(String(MainMenu_Text::kBack));
    for (std::size_t i = 0; i + 1 < m_Stats.size(); ++i) {
        m_Stats[i]->setText(String(MainMenu_Text::kScoresButtons + i));
    }
    m_Stats.back()->setText(String(MainMenu_Text::kBack));
    const std::vector<sky::TextLabel*>* choices[] = {&m_PowerUps, &m_Characters, &m_Robots};
    // Each choice panel's first row repeats the caption of the options row that opens it, so this
    // order must be that of OptionsRow.
    for (std::size_t i = 0; i < 3; ++i) {
        (*choices[i])[kChoiceRow]->setText(String(MainMenu_Text::kOptionButtons + i));
        (*choices[i])[kChoiceBackRow]->setText(String(MainMenu_Text::kBack));
    }
    m_Statistics.front()->setText(String(MainMenu_Text::kBack)); // its only row
    tiltHint->setText(String(MainMenu_Text::kTiltHint));
    // The quit question's labels are touched only where there is a quit button to open it.
    if (btn_Quit) {
        btn_Quit->setText(String(MainMenu_Text::kQuit));
        m_Text_ops[kQuitQuestionText]->setText(String(MainMenu_Text::kQuitQuestion));
        m_Ask[kYesRow]->setText(String(MainMenu_Text::kYes));
        m_Ask[kNoRow]->setText(String(MainMenu_Text::kYes + 1));
    }
    BarText(kLoadingBar, String(MainMenu_Text::kLoading));
    BarText(kServiceStatusBar, String(MainMenu_Text::kSigningIn));
    btn_PrivatePolicy->component<sky::TextLabel>().setText(String(MainMenu_Text::kPrivacyPolicy));
    btn_HowToPlay->setText(guideStrings[GuideTexts::kHowToPlay]);
    LockTexts();
    for (const sky::SceneObject* panel : m_Menus) {
        // Panels with a MenuPanel fill their own labels from the same strings, so a new language
        // reaches them too.
        if (const MenuPanel* described = panel->getComponent<MenuPanel>()) {
            described->ShowStrings(stringList);
        }
    }
}

void MainMenu_Navigation::StageLabels() {
    const int stage = DataHolder::GameStage();
    m_Text_ops[kStageNameText]->setText(MainMenu_Text::StageName(stringList, stage));
    m_Icons[kStagePicture]->texture =
        DataHolder::StageUnlocked(stage) ? stagePictures[std::size_t(stage)] : lockPicture;
    // A locked stage shows what it takes to open it in place of the best score. Without the
    // guide's strings the best score is shown for it as well.
    m_Text_ops[kBestScoreText]->setText(
        DataHolder::StageUnlocked(stage) || guideStrings.empty()
            ? MainMenu_Text::BestScore(stringList)
            : GuideTexts::GoalLine(guideStrings, UnlockProgress::ForStage(stage)));
}

void MainMenu_Navigation::SettingsRow(int row) {
    // For -1 it calls itself once for each row in MainMenu_Text's run, then draws the effects and
    // text size rows, which lie outside it. A row with no value text, such as the back row,
    // changes nothing.
    if (row == -1) {
        for (int r = 0; r < MainMenu_Text::kSettingRows; ++r) {
            SettingsRow(r);
        }
        EffectsRow();
        TextSizeRow();
        return;
    }
    if (row == kEffectsRow) {
        EffectsRow();
    } else if (row == kTextSizeRow) {
        TextSizeRow();
    } else if (row >= 0 && row < MainMenu_Text::kSettingRows) {
        m_Text_ops[kSettingTexts + std::size_t(row)]->setText(
            MainMenu_Text::SettingsRow(stringList, row));
    }
}

void MainMenu_Navigation::EffectsRow() {
    // The two values stand side by side in the document, with reduced effects second.
    m_Text_ops[kEffectsText]->setText(
        String(MainMenu_Text::kEffectsValues + (DataHolder::ReducedEffects() ? 1 : 0)));
}

void MainMenu_Navigation::TextSizeRow() {
    m_Text_ops[kTextSizeText]->setText(
        String(MainMenu_Text::kTextSizeValues + (DataHolder::LargerText() ? 1 : 0)));
}

void MainMenu_Navigation::PowerUpLabels() {
    // Done here as well as in PowerUpChange, so any redraw of these texts also puts the marker on
    // the current choice.
    MoveMarker(kPowerUpMarker,
               kPowerUpIcons + std::size_t(DataHolder::op_Options[DataHolder::kPowerUpChoice]));
    m_Text_ops[kPowerUpNameText]->setText(MainMenu_Text::PowerUpName(stringList));
    m_Text_ops[kPowerUpDescriptionText]->setText(MainMenu_Text::PowerUpText(stringList));
}

void MainMenu_Navigation::StatisticsLabels() {
    const auto captions = MainMenu_Text::Statistics(stringList);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        m_Text_ops[kStatisticCaptions + i]->setText(captions[i]);
    }
    // The ten figures lie next to each other in op_Statistics, starting at the place
    // RoundsLostToIndex(1) gives, and label k shows the one k places on.
    for (std::size_t k = 0; k < 10; ++k) {
        const std::size_t statistic = std::size_t(DataHolder::RoundsLostToIndex(1)) + k;
        m_Text_ops[kStatisticTexts + k]->setText(
            std::to_string(DataHolder::op_Statistics[statistic]));
    }
}

} // namespace skylorn
