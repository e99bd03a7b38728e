/*
 * Runs the arena's rounds and the menus around them. Waking builds the stage and loads texts and
 * sounds, starting sets up the first round, and from then on each frame goes either to the pause
 * check or to the menu input. The open panel (menuID) and the highlighted row (menuPos) decide
 * what a confirm, a back or a sideways step does; changingMenu and unPausing keep menu input out
 * meanwhile. A lost round is saved, shown on the game-over panel and followed by a restart or by
 * leaving. With an empty stagesList the object serves the menus alone, without a round.
 */
#include "arena_control/InGame_Navigation.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena_control/Camera_InGame.h"
#include "arena_control/Shadow_Manager.h"
#include "core/log.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/collider.h"
#include "engine/collision/collision_world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/static_mesh_merge.h"
#include "engine/render/text_label.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "hud/RefusalShake.h"
#include "menus/GuideTexts.h"
#include "menus/MenuFormat.h"
#include "menus/TextDocument.h"
#include "platform/app_display.h"
#include "platform/content_path.h"
#include "platform/game_services.h"
#include "platform/key_value_store.h"
#include "platform/music_player.h"
#include "platform/service_catalog.h"
#include "platform/sound_pool.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "state/DataHolder.h"
#include "state/RoundSeed.h"
#include "state/StoredProgress.h"
#include "state/UnlockProgress.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace skylorn {

namespace {

using DH = DataHolder;

// Arrows 0 to 7 are the left and right pairs of four settings rows; those from 8 on belong to the
// choice panels.
constexpr int kFirstArrowOfChoices = 8;
constexpr std::size_t kResumeRow = 0; // of the pause panel

// Strings of the arena's document.
constexpr std::size_t kBackString = 0;
constexpr std::size_t kScoreCaption = 2;
constexpr std::size_t kGameOverButtons = 3; // play again, then scores, settings, options, quit
// Also the text of the game-over panel's settings button: row 3 reads 3 + 3 - 1 = 5.
constexpr std::size_t kSettingsTitle = 5;
constexpr std::size_t kResumeString = 8;
constexpr std::size_t kSettingButtons = 9;
constexpr std::size_t kSchemeNames = 15;
constexpr std::size_t kScoresButtons = 21;
constexpr std::size_t kOptionButtons = 23;
constexpr std::size_t kPowerUpButton = 26;
constexpr std::size_t kPausedTitle = 27;
// Names and texts are two blocks indexed by the power-up choice: choice 2 reads strings 30 and 36.
constexpr std::size_t kPowerUpNames = 28;
constexpr std::size_t kPowerUpTexts = 34;
constexpr std::size_t kQuitQuestion = 40;
constexpr std::size_t kYes = 41;
constexpr std::size_t kNo = 42;
constexpr std::size_t kLeavingCaption = 43;
constexpr std::size_t kTiltHint = 44;
constexpr std::size_t kWatchAgainString = 45;

// The game-over panel's rows.
constexpr int kPlayAgainRow = 0;
constexpr int kWatchAgainRow = 1;
constexpr int kQuitRow = 5; // scores, settings and options before it are the panels' numbers

constexpr int kCharacterChoices = 9; // random, then characters 1..8
constexpr sky::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

int Clamped(int value, std::size_t setting) {
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[setting];
    return std::clamp(value, limits.min, limits.max);
}

// One step past the maximum lands on the minimum and the other way round; Clamped stops at the
// ends instead.
int Wrapped(int value, std::size_t setting) {
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[setting];
    return value > limits.max ? limits.min : value < limits.min ? limits.max : value;
}

// The result indexes icons, pictures and texts directly, so the stored option has to be
// non-negative and within those lists.
std::size_t Choice(std::size_t option) {
    return std::size_t(DataHolder::op_Options[option]);
}

// A choice's marker stands where the chosen icon does.
void PlaceMarker(sky::SpriteRenderer& marker, const sky::SpriteRenderer& chosen) {
    marker.transform().setLocalPosition(chosen.transform().localPosition());
}

} // namespace

void InGame_Navigation::awake() {
    if (stagesList.empty()) {
        BuildMenuLists();
        return;
    }
    StartUp();
}

// Integer division gives one more model per 60 robots: 59 gives 0, 130 gives 2, and from 420 on it
// stays at 7. The result is the highest unlocked index, so the number of models is one more.
int InGame_Navigation::UnlockedModel(int robotsDestroyed) {
    return std::clamp(robotsDestroyed / 60, 0, 7);
}

void InGame_Navigation::StartUp() {
    sky::Platform& platform = world().platform();
    const int refresh = platform.display->refreshRate();
    // Half the refresh rate is taken when that is still at least 60: a 144 Hz display runs at 72,
    // while 90 Hz would fall to 45 and therefore keeps 90.
    const int half = int(float(refresh) * 0.5f);
    platform.display->setTargetFrameRate(half >= 60 ? half : refresh);

    // Has to come before LanguageApply, which writes the labels through the settings and pause
    // lists as they are after the split.
    BuildMenuLists();
    LanguageApply();
    menuPos = 0;
    changingMenu = true;
    // Without services or a store onlineReports stays null, and the calls that post scores or
    // achievements are skipped.
    if (platform.services && platform.store) {
        onlineReports = std::make_unique<OnlineReports>(
            *platform.services, *platform.store,
            sky::ServiceCatalog::load(sky::serviceCatalogFile(platform.assetDir)));
    }

    stage = &world().instantiate(*stagesList[std::size_t(DataHolder::GameStage())]);
    // The stage never moves: its pieces that share a material draw together.
    sky::mergeStaticMeshes(*stage);

    s_Controls = &DataHolder::player01->component<Controls>();
    s_CiG = &sky::Camera::main(world())->sceneObject().component<Camera_InGame>();
    s_SBC = &sceneObject().component<SpawnBots_Core>();
    s_ObjPool = &sceneObject().component<ObjPool>();
    s_SP = &sceneObject().component<SpawnPoint_Manager>();
    s_CharLife = &DataHolder::player01->component<Character_Life>();

    RoundSeed::Apply(*platform.display, RoundSeed::kArena);
    botElimSum = DataHolder::RobotsDestroyed();
    const int u = UnlockedModel(botElimSum);
    randomCharList.clear();
    // Inclusive, as u is an index: 130 robots give u = 2 and the list 0, 1, 2.
    for (int i = 0; i <= u; ++i) {
        randomCharList.push_back(i);
    }
    ShuffleCharList(randomCharList);

    const sky::AudioClipLibrary& sounds = world().audioClips();
    musicGame =
        platform.music->load(sky::contentFile(sounds.folder(), "music_arena01.ogg", "music"));
    platform.music->setLooping(musicGame, true);
    platform.soundPool->makePool(1);
    soundMenu = platform.soundPool->load(sounds.file("menuSelectFx.ogg"));
    soundAbduction = platform.soundPool->load(sounds.file("abductFx.ogg"));
    soundYay = platform.soundPool->load(sounds.file("unlockYayFx02.ogg"));
    soundRefused = platform.soundPool->load(sounds.file("menuRefusedFx.ogg"));
    // Follows the loads because the volumes are set per loaded sound.
    SetVolumeANA(); // the stored effects volume from the first click and cheer on

    if (DataHolder::op_Settings[DH::kSimpleGraphics] != 0) {
        SetShader(kUnlitShader);
        if (sky::SceneObject* shadows = world().find("group_shadows")) {
            shadows->setActive(false);
        }
    } else {
        SetShader(kToonShader);
    }
}

// Builds the order in place while growing the list: slot i takes what slot j holds, and j receives
// i. The old contents do not matter, the result is the numbers 0 to size - 1. With three entries
// and draws 0 and then 1 it goes 0, then 1 0, then 1 2 0.
void InGame_Navigation::ShuffleCharList(std::vector<int>& list) {
    for (int i = 0; i < int(list.size()); ++i) {
        const int j = i == 0 ? 0 : sky::Random::range(0, i);
        list[std::size_t(i)] = list[std::size_t(j)];
        list[std::size_t(j)] = i;
    }
}

void InGame_Navigation::start() {
    if (!stagesList.empty()) {
        FirstRoundSetUp();
    }
}

// The sign-in answers later; until it does (or its time runs out) the round stands still.
void InGame_Navigation::FirstRoundSetUp() {
    sky::GameServices& services = *world().platform().services;
    if (DataHolder::conectedGPG && !services.isSignedIn()) {
        world().setTimeScale(0.0f);
        signingIn = true;
        signInTime = 0.0f;
        // The answer may arrive after this object is gone, so the callback tests the weak pointer
        // before touching any member. Testing signingIn as well drops an answer that comes after
        // the timeout has already ended the wait.
        std::weak_ptr<bool> alive = m_alive;
        services.signIn([this, alive](bool success) {
            if (!alive.expired() && signingIn) {
                SignInDone(success);
            }
        });
    } else if (!services.isSignedIn()) {
        GreyScoreRows();
    }
    PlaceMarker(*powerUpMarker, *powerUpIcons[Choice(DH::kPowerUpChoice)]);
    if (skinMarker && !skinIcons.empty()) {
        PlaceMarker(*skinMarker, *skinIcons[Choice(DH::kSkinChoice)]);
    }
    leavingCaption->sceneObject().setActive(false);
    // Does not wait for the sign-in: the round is set up now, with time scale 0 if an answer is
    // pending.
    RestartGame(true);
}

// Reached from the sign-in callback or from the timeout in update. Clearing signingIn first makes
// whichever comes second do nothing, so the time scale is not set to 1 again under a later pause.
void InGame_Navigation::SignInDone(bool success) {
    signingIn = false;
    world().setTimeScale(1.0f);
    if (!success) {
        GreyScoreRows();
    }
}

// Besides the colour, this clears the flag ButtonConfirm tests, so the first two score rows do
// nothing while it stays false.
void InGame_Navigation::GreyScoreRows() {
    m_Stats[0]->colour = kGrey;
    m_Stats[1]->colour = kGrey;
    DataHolder::conectedGPG = false;
}

// Puts player, music, labels, counts and guards back to a round's beginning. The first round and a
// replay share most steps; they differ in the camera introduction with its countdown, and in the
// music position and pooled objects.
void InGame_Navigation::RestartGame(bool firstArenaPlay) {
    sky::Platform& platform = world().platform();
    RoundSeed::Apply(*platform.display, RoundSeed::kRound);
    DataHolder::player01->transform().setPosition(kStartPosition);
    if (firstArenaPlay) {
        s_CiG->StartCamAnimation();
        startRoutine(s_SBC->StartCount());
    } else {
        const int start =
            kMusicStarts[std::size_t(sky::Random::range(0, int(kMusicStarts.size())))];
        platform.music->seekTo(musicGame, start * 1000);
        s_ObjPool->InstantiateThings();
    }
    platform.music->setVolume(musicGame, float(DataHolder::op_Settings[DH::kMusicVolume]) * 0.1f);
    platform.music->play(musicGame);
    musicPlaying = true;
    s_Controls->WhatPowerUp();
    for (sky::TextLabel* score : inGameScore) {
        score->setText("0");
    }
    if (roundPowerUpIcon) {
        roundPowerUpIcon->texture = powerUpPictures[Choice(DH::kPowerUpChoice)];
    }
    menuID = kRound;
    m_Menus[kRound]->setActive(true);
    // Both counts go back before Restart_Core, since the waves compare them; robots counted in the
    // last round would otherwise take up room in this one.
    s_SP->numberBots = 4;
    s_SP->numberBotsAtual = 0;
    // Still false in the first round, where the camera hands over control when its introduction
    // ends. In a replay the introduction is long over, so the waves and the control start here.
    if (s_CiG->camReady) {
        s_SBC->Restart_Core();
        DataHolder::CanControl(true);
    }
    s_CharLife->LifePoints(Character_Life::kUnshielded);

    botElimSum = DataHolder::RobotsDestroyed();
    const int u = UnlockedModel(botElimSum);
    // A model unlocked in the last round is appended and made the next in turn, so a random choice
    // plays it straight away. With the list 1, 0 and u = 2, the list becomes 1, 0, 2 and
    // charListIndex 2. It must run before CharacterSelect reads the index.
    if (int(randomCharList.size()) < u + 1 &&
        std::find(randomCharList.begin(), randomCharList.end(), u) == randomCharList.end()) {
        randomCharList.push_back(u);
        charListIndex = int(randomCharList.size()) - 1;
    }
    CharacterSelect();
    for (sky::SpriteRenderer* notice : unlockNotices) {
        notice->sceneObject().setActive(false);
    }
    // Levels before the round; GameOver compares them with the levels afterwards to find what was
    // unlocked. They have to be taken before new robots are counted. Characters are u + 1 because
    // u is an index.
    unlockData = {DataHolder::UnlockedSkins(), u + 1, DataHolder::UnlockedStages(),
                  DataHolder::UnlockedPowerUps()};
    // GameOverDetails subtracts this copy to get the robots destroyed in this round alone.
    roundStartStatistics = DataHolder::op_Statistics;
    resumeCountdown->sceneObject().setActive(false);
    // The last row quits during a round; after one it goes back.
    if (!stringList.empty()) {
        m_Settings[kSettingRows]->setText(String(kSettingButtons + kSettingRows));
        m_PauseSettings[kResumeRow]->setText(String(kResumeString));
    }
    highScoreParticle->setActive(false);
    m_PauseSettings[kResumeRow]->sceneObject().setActive(true);
    m_Pointer->setActive(false);
    DataHolder::ResetRound();
    // Both once-per-round guards open again. If they stayed set, the next GameOver would return at
    // once and its score would not be saved.
    gameOverShown = false;
    roundSaved = false;
    navigating = changingMenu = true;
}

// A locked choice never plays: it stands for the random character.
void InGame_Navigation::CharacterSelect() {
    for (sky::SceneObject* model : playerChars) {
        model->setActive(false);
    }
    // Choice 0 is the random character and choice n is model n - 1, so choice 3 shows
    // playerChars[2].
    const int choice = DataHolder::op_Options[DH::kCharacterChoice];
    int a = 0;
    if (choice != 0 && DataHolder::CharacterUnlocked(choice)) {
        a = choice - 1;
    } else {
        a = randomCharList[std::size_t(charListIndex)];
        // Takes turns through the shuffled list instead of drawing anew, so no model repeats until
        // the list has gone round. The list has at least model 0, which keeps the modulo valid.
        charListIndex = (charListIndex + 1) % int(randomCharList.size());
    }
    sky::SceneObject& model = *playerChars[std::size_t(a)];
    model.setActive(true);
    if (Shadow_Manager* shadows =
            DataHolder::op_Settings[DH::kSimpleGraphics] == 0 ? ShadowManager(world()) : nullptr) {
        shadows->CharShadow();
    }
    // The voice's object moves under the model now in play, so that it is not left under one
    // switched off above. A source sitting on the player object itself stays where it is.
    if (s_CharLife && s_CharLife->audioSource &&
        &s_CharLife->audioSource->sceneObject() != DataHolder::player01) {
        s_CharLife->audioSource->sceneObject().setParent(&model, false);
    }
}

// Acts only under simple graphics, where the showcase borrows the toon shader and gives it back on
// leaving. With full graphics StartUp has already set the toon shader.
void InGame_Navigation::ChangeShader(bool b) {
    if (DataHolder::op_Settings[DH::kSimpleGraphics] == 1) {
        SetShader(b ? kToonShader : kUnlitShader);
    }
}

// Changes the materials themselves, so whatever shares one of them changes with it; a material
// that is not set is skipped.
void InGame_Navigation::SetShader(const char* shader) {
    for (sky::Material* material :
         {charactersMaterial.get(), robotsMaterial.get(), lockedMaterial.get()}) {
        if (material) {
            material->setShader(shader);
        }
    }
}

void InGame_Navigation::SoundAbduction() {
    world().platform().soundPool->play(soundAbduction, 1.0f, sky::SoundPool::kSameAsLeft, 1, false,
                                       1.0f);
}

// The scene can go away while a locked character is still selected in its panel, so the choice is
// mended before anything is written. SaveRoundResult does nothing when the round was not lost or
// is already saved.
void InGame_Navigation::onDestroy() {
    *m_alive = false;
    if (!stagesList.empty()) {
        // The scene's other objects may be gone already: only the choice itself is mended.
        if (!DataHolder::CharacterUnlocked(DataHolder::op_Options[DH::kCharacterChoice])) {
            DataHolder::op_Options[DH::kCharacterChoice] = 0;
        }
        SaveRoundResult(); // a round still in its abduction
        SaveProgress();
    }
}

// Writes the settings and choices but no new score, whatever toSave says, and leaves toSave as it
// is. Without a store, or with storesProgress off, nothing is written.
void InGame_Navigation::SaveProgress() {
    if (sky::KeyValueStore* store = world().platform().store.get(); store && storesProgress) {
        StoredProgress::SalvaStats(*store, true, false);
    }
}

// The builder's m_Settings starts with the resume row. The pause list keeps it and the settings
// list drops it, so settings row r is pause row r + 1, a shift that the arrow, step and confirm
// code rely on. Must run once only: a second run would drop a real row.
void InGame_Navigation::BuildMenuLists() {
    m_PauseSettings = m_Settings;
    if (!m_Settings.empty()) {
        m_Settings.erase(m_Settings.begin());
    }
    // The position in this list is the panel number used as menuID, from the round at 0 to the
    // pause panel at 9. A new order here would need new panel numbers.
    menuBtnList = {{},         m_GameOver,   m_Stats,  m_Settings, m_Options,
                   m_PowerUps, m_Characters, m_Robots, m_Ask,      m_PauseSettings};
}

void InGame_Navigation::update() {
    if (signingIn) {
        // Unscaled time, because the time scale is 0 while the sign-in is pending and scaled time
        // would never reach the timeout.
        signInTime += time().unscaledDeltaTime;
        if (signInTime >= kSignInTimeout) {
            SignInDone(false);
        }
    }
    // Comes before roundRunning is worked out, so a pause caused by lost focus already counts in
    // this frame.
    FocusCheck();
    const bool roundRunning = !DataHolder::GameOver() && !DataHolder::GamePaused();
    if (roundRunning || changingMenu || unPausing) {
        PauseCheck();
    } else {
        MenuInput();
    }
}

void InGame_Navigation::PauseCheck() {
    // A request is taken only while the player has control, which rules out the introduction and a
    // resume countdown in progress.
    if (!DataHolder::GamePaused() && DataHolder::CanControl() && !unPausing) {
        if (PauseRequested()) {
            Pause();
        }
        return;
    }
    // During the countdown the game still counts as paused and time stands still, hence the
    // unscaled time. Pause state, control and time scale are given back together once the delay is
    // over; resetting unPauseTime lets the next countdown start from the top.
    if (unPausing && DataHolder::GamePaused()) {
        unPauseTime += time().unscaledDeltaTime;
        ShowCountdown();
        if (unPauseTime > kResumeDelay) {
            resumeCountdown->sceneObject().setActive(false);
            unPausing = false;
            DataHolder::GamePaused(false);
            DataHolder::CanControl(true);
            unPauseTime = 0.0f;
            world().setTimeScale(1.0f);
            navigating = changingMenu = false;
        }
    }
}

// The wait itself stays as it is: its thirds count down from 3.
void InGame_Navigation::ShowCountdown() {
    // Halfway through the delay, int(1.5) = 1 leaves 2. At exactly the full delay the result would
    // be 0, but the resume needs more than that, so the clamp holds the number at 1 for such a
    // frame.
    const int left = std::clamp(3 - int(unPauseTime / (kResumeDelay / 3.0f)), 1, 3);
    resumeCountdown->setText(std::to_string(left));
    resumeCountdown->sceneObject().setActive(true);
}

// A window that loses focus (or is minimised) pauses the round as the pause key does, and
// its music until the window comes back.
void InGame_Navigation::FocusCheck() {
    const sky::AppDisplay* display = world().platform().display.get();
    if (!display || stagesList.empty()) {
        return;
    }
    sky::MusicPlayer& music = *world().platform().music;
    for (const sky::AppEvent event : display->events()) {
        if (event == sky::AppEvent::FocusLost) {
            // An introduction, a countdown or an open panel is not paused again; the music below
            // is treated separately because it keeps playing under the pause panel.
            if (!DataHolder::GamePaused() && DataHolder::CanControl() && !unPausing) {
                Pause();
            }
            if (music.isPlaying(musicGame)) {
                music.pause(musicGame);
                // Remembers that the focus loss stopped the music. On return it plays again only
                // if musicPlaying is still set, so music ended by a lost round or by quitting
                // stays silent.
                focusPaused = true;
            }
        } else if (event == sky::AppEvent::FocusGained && focusPaused) {
            focusPaused = false;
            if (musicPlaying) {
                music.play(musicGame);
            }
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
    // The score label doubles as the pause button for a tap or click; without one, just the keys
    // and gamepad buttons pause.
    if (inGameScore.empty()) {
        return false;
    }
    const sky::Vec3 point =
        in.touchCount() > 0 ? sky::Vec3(in.touch(0).position, 0.0f) : in.mousePosition();
    const auto hit = world().collision().raycastFromScreen(point, INFINITY, layerGUI[0]);
    return hit && hit->collider == inGameScore[0]->getComponent<sky::Collider>();
}

// Stops time and swaps the round's display for the pause panel. Clearing changingMenu lets update
// send the following frames to MenuInput. The settings rows are rewritten first, as their values
// may have changed since they were last shown.
void InGame_Navigation::Pause() {
    DataHolder::GamePaused(true);
    menuPos = 0;
    menuID = kPausePanel;
    world().setTimeScale(0.0f);
    TextChange(kSettingsPanel, -1);
    if (!stringList.empty()) {
        panelTitle->setText(String(kPausedTitle));
    }
    m_Menus[kRound]->setActive(false);
    m_Menus[kPausePanel]->setActive(true);
    DataHolder::CanControl(false);
    changingMenu = false;
    ShowJoystick(false);
}

// Closes the panel but does not end the pause: GamePaused stays true and time stays stopped until
// PauseCheck has counted down. unPausing is what keeps update going there, for ButtonConfirm
// clears changingMenu right after this returns.
void InGame_Navigation::ResumeSequence() {
    menuPos = 0;
    menuID = kRound;
    m_Pointer->setActive(false);
    m_Menus[kRound]->setActive(true);
    m_Menus[kPausePanel]->setActive(false);
    unPausing = changingMenu = true;
    ShowCountdown();
    const int scheme = DataHolder::op_Settings[DH::kControlScheme];
    // The joystick returns for control schemes 0 and 1 only; under the others it stays hidden.
    if (scheme == 0 || scheme == 1) {
        ShowJoystick(true);
    }
}

void InGame_Navigation::ShowJoystick(bool shown) {
    if (s_Controls && s_Controls->joystickSprite) {
        s_Controls->joystickSprite->setActive(shown);
    }
}

// The old panel is switched off before menuID is overwritten, since that number is the sole record
// of which one is open. menuPos returns to 0, so a caller that still needs the chosen row must
// read it first. Both flags are set during the switch, which keeps the pointer silent, and cleared
// at the end.
void InGame_Navigation::NextMenu(int m) {
    navigating = changingMenu = true;
    // The pause panel is the settings panel with a resume row: only its title tells them apart.
    if ((m == kSettingsPanel || m == kPausePanel) && !stringList.empty()) {
        panelTitle->setText(String(m == kPausePanel ? kPausedTitle : kSettingsTitle));
    }
    m_Menus[std::size_t(menuID)]->setActive(false);
    menuPos = 0;
    menuID = m;
    m_Menus[std::size_t(m)]->setActive(true);
    // The three choice panels have consecutive numbers, 5 to 7, so a range test covers them.
    if (m >= kPowerUpsPanel && m <= kRobotsPanel) {
        LockTexts(); // a round may have come closer to them
    }
    if (m != kRound) {
        PointerChange();
    }
    navigating = changingMenu = false;
}

void InGame_Navigation::PointerChange() {
    // The sound is for a highlight the player moves. During a panel switch or a tap changingMenu
    // is set, and the action makes its own sound.
    if (MovePointer(true, 0.0f) && !changingMenu && navigating) {
        PlayMenuSound();
    }
}

// Turns a tap into the same row and action a key would give. For an arrow the row found here is
// provisional: ArrowsClick sets it from the arrow's own number.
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
    // Arrows come in pairs, with a / 2 for the row and an odd number for a step up. Arrow 5 gives
    // 5 / 2 = 2, the control scheme row, and +1; arrow 4 gives the same row and -1. The tilt row
    // has no arrows, so the table leaves it out.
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
    PointerChange(); // the highlight goes where the click acts
    HorizontalNav(a % 2 == 1 ? +1 : -1);
}

void InGame_Navigation::HorizontalNav(int d) {
    if (menuID == kSettingsPanel || menuID == kPausePanel) {
        // Pause rows are brought to settings rows. On the resume row this gives -1, which changes
        // no setting and makes TextChange rewrite all the rows.
        const int row = menuID == kSettingsPanel ? menuPos : menuPos - 1;
        SettingChange(row, d);
        toSave = true;
        TextChange(kSettingsPanel, row);
    } else if (menuID == kPowerUpsPanel) {
        PowerUpChange(d);
    } else if (menuID == kCharactersPanel) {
        CharacterChange(d);
    } else if (menuID == kRobotsPanel) {
        SkinChange(d);
    }
    if (toSave) {
        SaveProgress();
    }
    navigating = changingMenu = false;
    // A refusal has already played its own sound, so the usual click is left out for this step;
    // the flag is cleared for the next one.
    if (!m_refused) {
        PlayMenuSound();
    }
    m_refused = false;
}

void InGame_Navigation::Refuse(sky::SceneObject& element) {
    world().platform().soundPool->play(soundRefused, 1.0f, sky::SoundPool::kSameAsLeft, 1, false,
                                       1.0f);
    refusalShake->Shake(element);
    m_refused = true;
}

void InGame_Navigation::LockTexts() {
    if (guideStrings.empty()) {
        return; // the menus alone, without a document
    }
    const auto line = [this](sky::TextLabel& label,
                             const std::optional<UnlockProgress::Goal>& goal) {
        // A line without a goal is hidden, which is the case for the character line whenever the
        // selected character is unlocked.
        label.sceneObject().setActive(goal.has_value());
        if (goal) {
            label.setText(GuideTexts::GoalLine(guideStrings, *goal));
        }
    };
    line(*powerUpLockText, UnlockProgress::NextOfKind(3));
    line(*skinLockText, UnlockProgress::NextOfKind(0));
    const int character = DataHolder::op_Options[DH::kCharacterChoice];
    line(*characterLockText, DataHolder::CharacterUnlocked(character)
                                 ? std::nullopt
                                 : std::optional(UnlockProgress::ForCharacter(character)));
}

// Over all nine choices, locked or not; the lock shows on a locked one.
void InGame_Navigation::CharacterChange(int d) {
    int v = DataHolder::op_Options[DH::kCharacterChoice] + d;
    // Wraps over 0 to 8: a step right from 8 gives random, a step left from random gives 8. The
    // choice is stored before the calls below, because they read it from the options.
    v = v >= kCharacterChoices ? 0 : v < 0 ? kCharacterChoices - 1 : v;
    DataHolder::op_Options[DH::kCharacterChoice] = v;
    characterLock->sceneObject().setActive(!DataHolder::CharacterUnlocked(v));
    SelectCharacter();
    LockTexts();
    toSave = true;
}

void InGame_Navigation::SkinChange(int d) {
    const int limit = DataHolder::UnlockedSkins();
    const int v = DataHolder::op_Options[DH::kSkinChoice] + d;
    // A refusal is shown only for a step right onto a skin that exists but is locked; the choice
    // then still wraps to 0. With 2 unlocked, right from 2 shakes skin 3 and selects 0, and left
    // from 0 selects 2. With everything unlocked it wraps without a refusal.
    if (d > 0 && v > limit && v <= DataHolder::kSkinCount) {
        Refuse(skinIcons.empty() ? skinLockText->sceneObject()
                                 : skinIcons[std::size_t(v)]->sceneObject());
    }
    const int skin = v > limit ? 0 : v < 0 ? limit : v;
    DataHolder::op_Options[DH::kSkinChoice] = skin;
    if (skinMarker && !skinIcons.empty()) {
        PlaceMarker(*skinMarker, *skinIcons[std::size_t(skin)]);
    }
    if (robotsMaterial) {
        // The robots share this material, so a new texture recolours them together.
        robotsMaterial->setMainTexture(botTextures[std::size_t(skin)]);
    }
    toSave = true;
}

// Every way out of the character panel passes here: a locked choice goes back to random.
void InGame_Navigation::LeaveCharacters() {
    if (!DataHolder::CharacterUnlocked(DataHolder::op_Options[DH::kCharacterChoice])) {
        DataHolder::op_Options[DH::kCharacterChoice] = 0;
        SelectCharacter();
        characterLock->sceneObject().setActive(false);
        LockTexts();
        // ButtonBack calls this before it looks at toSave, so the mended choice is written on the
        // way out.
        toSave = true;
    }
}

void InGame_Navigation::SelectCharacter() {
    const int choice = DataHolder::op_Options[DH::kCharacterChoice];
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Here the index is the choice itself, with the random entry at 0, unlike playerChars,
        // which starts at character 1.
        chars[i]->setActive(int(i) == choice);
    }
}

void InGame_Navigation::ChangePowerUpIcons() {
    const int limit = DataHolder::UnlockedPowerUps();
    for (int p = 1; p <= 4; ++p) {
        // Icon 0 is left alone. With a limit of 2, icons 1 and 2 show their pictures and 3 and 4
        // the lock.
        powerUpIcons[std::size_t(p)]->texture =
            p > limit ? lockPicture : powerUpPictures[std::size_t(p)];
    }
}

// Each showcase model keeps the looks it came with, for the lock to give back once unlocked.
void InGame_Navigation::ChangeCharLock() {
    // The looks are gathered on the first visit, before any lock material is put on; taken later,
    // a locked model would record the lock as its own look.
    if (m_showcaseLooks.size() != showcaseModels.size()) {
        m_showcaseLooks.clear();
        for (sky::SceneObject* model : showcaseModels) {
            std::vector<sky::MeshRenderer*> renderers;
            model->getComponentsInChildren(renderers, true);
            auto& looks = m_showcaseLooks.emplace_back();
            for (sky::MeshRenderer* r : renderers) {
                looks.push_back({r, r->sharedMaterial()});
            }
        }
    }
    const int limit = DataHolder::UnlockedCharacters();
    for (std::size_t c = 1; c < m_showcaseLooks.size(); ++c) {
        for (const auto& [renderer, look] : m_showcaseLooks[c]) {
            // Model c is character c + 1. With 3 unlocked, c = 2 gives 3 and keeps its look, while
            // c = 3 gives 4 and is locked. The first model is never locked.
            renderer->setSharedMaterial(int(c) + 1 > limit ? lockedMaterial : look);
        }
    }
}

void InGame_Navigation::ChangeColorIcon() {
    const int limit = DataHolder::UnlockedSkins();
    for (std::size_t k = 1; k < skinIcons.size(); ++k) {
        // The pictures start at skin 1, one place behind the icons.
        skinIcons[k]->texture = int(k) > limit ? lockPicture : skinPictures[k - 1];
    }
    s_ObjPool->CleanBots();
}

// Takes a settings row, without the pause panel's shift. Volumes and delay stop at their limits
// while the scheme goes round; a volume is applied at once so the player hears the change. Other
// rows, such as the tilt row, are ignored.
void InGame_Navigation::SettingChange(int row, int d) {
    auto& settings = DataHolder::op_Settings;
    switch (row) {
    case kEffectsRow:
        settings[DH::kEffectsVolume] =
            Clamped(settings[DH::kEffectsVolume] + d, DH::kEffectsVolume);
        SetVolumeANA();
        break;
    case kMusicRow:
        settings[DH::kMusicVolume] = Clamped(settings[DH::kMusicVolume] + d, DH::kMusicVolume);
        if (camAudioSource) {
            camAudioSource->setVolume(float(settings[DH::kMusicVolume]) * 0.1f);
        }
        SetVolumeANA();
        break;
    case kSchemeRow:
        settings[DH::kControlScheme] =
            Wrapped(settings[DH::kControlScheme] + d, DH::kControlScheme);
        break;
    case kDelayRow:
        settings[DH::kStartDelay] = Clamped(settings[DH::kStartDelay] + d, DH::kStartDelay);
        break;
    default:
        break;
    }
}

// Cycles through the unlocked power-ups only.
void InGame_Navigation::PowerUpChange(int d) {
    const int limit = DataHolder::UnlockedPowerUps();
    const int v = DataHolder::op_Options[DH::kPowerUpChoice] + d;
    // Like the skins, a step right onto a locked power-up shakes its icon and goes on to 0; a step
    // left from 0 goes to the last unlocked one. The choice is stored before TextChange, which
    // reads it for the name and text.
    if (d > 0 && v > limit && v <= DataHolder::kPowerUpCount) {
        Refuse(powerUpIcons[std::size_t(v)]->sceneObject());
    }
    const int choice = v > limit ? 0 : v < 0 ? limit : v;
    DataHolder::op_Options[DH::kPowerUpChoice] = choice;
    PlaceMarker(*powerUpMarker, *powerUpIcons[std::size_t(choice)]);
    TextChange(kPowerUpsPanel, 0);
    toSave = true;
}

// Carries out the highlighted row of the open panel. Cases that call NextMenu change both menuID
// and menuPos, so nothing after the switch may depend on them.
void InGame_Navigation::ButtonConfirm() {
    sky::GameServices& services = *world().platform().services;
    switch (menuID) {
    case kGameOverPanel:
        // In mode 1 the row does nothing, as that mode grants a single round.
        if (menuPos == kPlayAgainRow && DataHolder::GameMode() != 1) {
            RestartGame(false);
            m_Menus[kGameOverPanel]->setActive(false);
            menuID = kRound;
        } else if (menuPos == kWatchAgainRow) {
            // Nothing is started here: the flag records the request.
            watchAgainRequested = true;
        } else if (menuPos >= kScoresPanel && menuPos <= kOptionsPanel) {
            NextMenu(menuPos);
        } else if (menuPos == kQuitRow) {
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
        if (menuPos == 0) {
            NextMenu(kPowerUpsPanel);
            ChangePowerUpIcons();
        } else if (menuPos == 1 || menuPos == 2) {
            const bool characters = menuPos == 1; // the switch puts the highlight on row 0
            NextMenu(kPowerUpsPanel + menuPos);
            ShowcaseLit(true);
            if (characters) {
                ChangeCharLock();
            } else {
                ChangeColorIcon();
            }
            ChangeShader(true);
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
        if (menuPos == 0) {
            Quit();
        } else if (menuPos == 1) {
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
            // Rows of the pause panel are compared one higher than in the settings panel because
            // of the resume row. Its last row asks about quitting instead of going back.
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
        // Undoes what opening a choice panel did to light and shader, then mends, saves and
        // leaves. The tests need the old menuID, so NextMenu has to stay last.
        ShowcaseLit(false);
        if (menuID != kPowerUpsPanel) {
            ChangeShader(false);
        }
        if (menuID == kCharactersPanel) {
            LeaveCharacters();
        }
        if (toSave) {
            SaveProgress();
        }
        NextMenu(kOptionsPanel);
        break;
    case kQuitPanel:
        // The question can be opened from a pause or after a round; the pause state tells which
        // panel to return to.
        NextMenu(DataHolder::GamePaused() ? kPausePanel : kGameOverPanel);
        break;
    case kPausePanel:
        if (DataHolder::GamePaused()) {
            ResumeSequence();
        }
        // ResumeSequence has already opened the round's display, so this merely switches it off
        // and on again and clears changingMenu. The countdown goes on because unPausing stays set.
        NextMenu(kRound);
        break;
    default:
        NextMenu(kRound);
        break;
    }
}

// The stage's light gives way to the showcase's while the choices show, and comes back.
void InGame_Navigation::ShowcaseLit(bool lit) {
    if (stageLight) {
        stageLight->setEnabled(!lit);
    }
    showcaseLight->setEnabled(lit);
}

// What was changed or earned in this stay is written before the main menu loads.
void InGame_Navigation::Quit() {
    quitQuestion->sceneObject().setActive(false);
    for (sky::TextLabel* ask : m_Ask) {
        ask->sceneObject().setActive(false);
    }
    leavingCaption->sceneObject().setActive(true);
    m_Pointer->setActive(false);
    sky::Platform& platform = world().platform();
    platform.music->pause(musicGame);
    platform.music->release(musicGame);
    platform.soundPool->release();
    // Cleared so that a focus change before the scene is gone does not start the released music
    // again.
    musicPlaying = false;
    SaveProgress();
    // A quit from the pause panel comes with time stopped; without this the next scene would begin
    // at time scale 0.
    world().setTimeScale(1.0f);
    world().loadScene(kMainScene);
}

void InGame_Navigation::SetTiltCenter() {
    const sky::Vec3 gravity = input().acceleration();
    // The way the device is held now becomes the neutral position; the z part is dropped. It is
    // saved here because this row is confirmed and does not pass through HorizontalNav.
    DataHolder::TiltCenter({gravity.x, gravity.y});
    settingValues[kTiltRow]->setText(TiltCenterText(DataHolder::TiltCenter()));
    toSave = true;
    SaveProgress();
    navigating = changingMenu = false;
}

// Turns the stored steps into player volumes, with a separate scale per effect to balance them. A
// stored 8 gives 0.8 for music, 0.4 for the menu click, 0.04 for the abduction and 0.2 for the
// cheer.
void InGame_Navigation::SetVolumeANA() {
    sky::Platform& platform = world().platform();
    const float effects = float(DataHolder::op_Settings[DH::kEffectsVolume]);
    platform.music->setVolume(musicGame, float(DataHolder::op_Settings[DH::kMusicVolume]) * 0.1f);
    platform.soundPool->setVolume(soundMenu, effects * 0.05f);
    platform.soundPool->setVolume(soundAbduction, effects * 0.005f);
    platform.soundPool->setVolume(soundYay, effects * 0.025f);
}

void InGame_Navigation::LanguageApply() {
    changingMenu = true;
    // Both string sets are loaded before any label is written. TextChange does nothing while
    // stringList is empty, so calling it earlier would leave the labels as they were.
    stringList =
        TextDocument::Strings(XmlFile, DataHolder::op_Settings[DH::kLanguage], kStringCount);
    guideStrings =
        GuideTexts::Load(world().platform().assetDir, DataHolder::op_Settings[DH::kLanguage]);
    destroyedCaption->setText(guideStrings[GuideTexts::kRobotsDestroyed]);
    DetailColours();
    TextChange(-1, -1);
    changingMenu = false;
}

const std::string& InGame_Navigation::String(std::size_t index) const {
    assert(index < stringList.size());
    return stringList[index];
}

// Rewrites the labels of panel m, or everything when m is -1. For the settings p picks the row,
// again with -1 for all. Other panels have texts that change only with the language, so they need
// no branch.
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
        const auto row = int(i);
        // The watch-again text stands apart at 45, and later rows step back by one to close the
        // gap: row 0 reads string 3, row 2 reads 3 + 2 - 1 = 4 and row 5 reads 7.
        m_GameOver[i]->setText(row == kWatchAgainRow
                                   ? String(kWatchAgainString)
                                   : String(kGameOverButtons + i - (row > kWatchAgainRow ? 1 : 0)));
    }
    scoreCaption->setText(String(kScoreCaption));
    m_Stats[0]->setText(String(kScoresButtons));
    m_Stats[1]->setText(String(kScoresButtons + 1));
    m_Stats[2]->setText(String(kBackString));
    for (std::size_t i = 0; i < m_Settings.size(); ++i) {
        m_Settings[i]->setText(String(kSettingButtons + i));
    }
    // The other pause rows are the same labels as the settings rows and got their texts in the
    // loop above.
    m_PauseSettings[kResumeRow]->setText(String(kResumeString));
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
    quitQuestion->setText(String(kQuitQuestion));
    leavingCaption->setText(String(kLeavingCaption));
    m_Ask[0]->setText(String(kYes));
    m_Ask[1]->setText(String(kNo));
    tiltHint->setText(String(kTiltHint));
}

void InGame_Navigation::SettingsRow(int row) {
    if (row == -1) {
        for (int r = 0; r < kSettingRows; ++r) {
            SettingsRow(r);
        }
        return;
    }
    const auto& settings = DataHolder::op_Settings;
    sky::TextLabel& value = *settingValues[std::size_t(row)];
    switch (row) {
    case kEffectsRow:
        value.setText(std::to_string(settings[DH::kEffectsVolume]));
        break;
    case kMusicRow:
        value.setText(std::to_string(settings[DH::kMusicVolume]));
        break;
    case kSchemeRow:
        // The names lie in scheme order from string 15, so scheme 2 reads string 17.
        value.setText(String(kSchemeNames + std::size_t(settings[DH::kControlScheme])));
        break;
    case kTiltRow:
        value.setText(TiltCenterText(DataHolder::TiltCenter()));
        break;
    case kDelayRow:
        value.setText(StartDelayText(settings[DH::kStartDelay]));
        break;
    default:
        break;
    }
}

void InGame_Navigation::PowerUpLabels() {
    const std::size_t c = Choice(DH::kPowerUpChoice);
    powerUpName->setText(String(kPowerUpNames + c));
    powerUpText->setText(String(kPowerUpTexts + c));
}

void InGame_Navigation::StopMusic() {
    // Keeps FocusCheck from starting the music again when the window returns after a lost round.
    musicPlaying = false;
    world().platform().music->pause(musicGame);
}

void InGame_Navigation::RoundLost() {
    StopMusic();
    menuID = kRound;
}

// Once per round: a second call would count the round's unlocks and posts twice.
void InGame_Navigation::GameOver() {
    if (!DataHolder::GameOver() || gameOverShown) {
        return;
    }
    gameOverShown = true;
    ++gameOverCount;
    if (stagesList.empty()) {
        menuID = kGameOverPanel;
        return;
    }
    menuPos = 0;
    m_Menus[kRound]->setActive(false);
    m_Menus[kGameOverPanel]->setActive(true);
    if (DataHolder::GameMode() == 1) {
        m_GameOver[0]->colour = kGrey; // one round per daily play
    }

    const int score = SpawnBots_Core::numberCoreTotal;
    // Saves the round unless that has already happened; either way roundBest then holds the
    // comparison with the earlier best, which the rest of this method uses.
    SaveRoundResult();
    const RoundResults::BestScore best = roundBest;
    sky::TextLabel& scoreLabel = *gameOverScore;
    // A new best hides the plain score at first, and KidsYay brings it back pulsing. Otherwise a
    // pulse left from an earlier best is stopped, and the scale it may have left behind is reset
    // to 1.
    if (best.saveScore) {
        scoreLabel.sceneObject().setActive(false); // the celebration shows it
    } else {
        if (auto* pulse = scoreLabel.getComponent<IconPulse>()) {
            pulse->setEnabled(false);
        }
        scoreLabel.transform().setLocalScale(sky::Vec3(1.0f));
    }
    scoreLabel.setText(std::to_string(score));
    GameOverDetails(best.saveScore);
    if (onlineReports) {
        onlineReports->PostGoogleScore(best.posted, score, SpawnBots_Core::ScoreIsGenuine());
    }

    botElimSum = DataHolder::RobotsDestroyed();
    unlockList = RoundResults::UnlockNotices(unlockData, RoundResults::CurrentUnlockLevels());
    bool noticeShown = false;
    for (std::size_t r = 0; r < unlockList.size(); ++r) {
        // Each entry holds the picture's index and then a flag; a notice shows only where the flag
        // is 1.
        if (unlockList[r][1] == 1) {
            unlockNotices[r]->texture = noticePictures[std::size_t(unlockList[r][0])];
            unlockNotices[r]->sceneObject().setActive(true);
            noticeShown = true;
        }
    }
    if (noticeShown || best.saveScore) {
        startRoutine(KidsYay(best.saveScore));
    }
    if (onlineReports) {
        onlineReports->GameOverAchievement(botElimSum);
        onlineReports->GoogleAchievements(score);
    }

    SelectCharacter();
    // The settings are now reached from the game-over panel, where there is no round to resume,
    // and their last row leads back instead of quitting. RestartGame reverses both.
    m_PauseSettings[kResumeRow]->sceneObject().setActive(false);
    if (!stringList.empty()) {
        m_Settings[kSettingRows]->setText(String(kBackString));
    }
    menuID = kGameOverPanel;
    navigating = changingMenu = false;
}

void InGame_Navigation::GameOverDetails(bool newBest) {
    const int best = DataHolder::BestScore(DataHolder::GameStage(), DataHolder::GameMode() == 1);
    stageBestText->setText(newBest
                               ? guideStrings[GuideTexts::kNewBest]
                               : GuideTexts::Filled(guideStrings[GuideTexts::kStageBest], best));
    for (std::size_t t = 0; t < destroyedCounts.size(); ++t) {
        const auto index = std::size_t(DataHolder::DestroyedIndex(int(t) + 1));
        // The statistics run on over rounds, so the round's share is the difference: 130 now and
        // 124 at the start show 6. RestartGame replaces the start values, so this must run before
        // it. Types count from 1, labels from 0.
        const int destroyed = DataHolder::op_Statistics[index] - roundStartStatistics[index];
        destroyedCounts[t]->setText(std::to_string(destroyed));
    }
    const std::optional<UnlockProgress::Next> next = UnlockProgress::Nearest();
    // With nothing left to unlock the heading says so, and the kind and goal lines are emptied to
    // remove an earlier round's text.
    nextUnlockText->setText(
        guideStrings[next ? GuideTexts::kNextUnlock : GuideTexts::kAllUnlocked]);
    nextUnlockKind->setText(next ? guideStrings[GuideTexts::kUnlockKinds + std::size_t(next->kind)]
                                 : "");
    nextUnlockGoal->setText(next ? GuideTexts::GoalLine(guideStrings, next->goal) : "");
}

// The details and titles take the panels' own colours, so they read on whatever card the
// panels have.
void InGame_Navigation::DetailColours() {
    const sky::Color caption = scoreCaption->colour;
    const sky::Color text = m_GameOver[kWatchAgainRow]->colour;
    for (sky::TextLabel* label : {stageBestText, destroyedCaption, nextUnlockText, panelTitle}) {
        label->colour = caption;
    }
    for (sky::TextLabel* label : destroyedCounts) {
        label->colour = text;
    }
    nextUnlockKind->colour = text;
    nextUnlockGoal->colour = text;
    powerUpLockText->colour = powerUpName->colour;
}

// A failed write keeps toSave, so the next game over writes the settings again.
void InGame_Navigation::SalvaStats(bool saveScore) {
    if (sky::KeyValueStore* store = world().platform().store.get()) {
        if (StoredProgress::SalvaStats(*store, toSave, saveScore)) {
            toSave = false;
        }
    }
}

// Called on game over and again when the scene goes, so that leaving early does not lose the
// result. The flag is set first and lets the best score be updated once per round. With
// storesProgress off the comparison is still made but not written.
void InGame_Navigation::SaveRoundResult() {
    if (roundSaved || !DataHolder::GameOver()) {
        return;
    }
    roundSaved = true;
    roundBest = RoundResults::UpdateBestScore(SpawnBots_Core::numberCoreTotal);
    if (storesProgress) {
        SalvaStats(roundBest.saveScore);
    }
}

// A restart does not stop it: its last steps may run in the next round.
sky::Routine InGame_Navigation::KidsYay(bool pulseCheck) {
    co_await sky::wait(0.5f);
    world().platform().soundPool->play(soundYay, 1.0f, sky::SoundPool::kSameAsLeft, 1, false, 1.0f);
    if (!pulseCheck) {
        co_return;
    }
    highScoreParticle->setActive(true);
    sky::TextLabel& scoreLabel = *gameOverScore;
    if (auto* pulse = scoreLabel.getComponent<IconPulse>()) {
        // Enabled before the label is shown, as GameOver switches the pulse off after a round
        // without a new best.
        pulse->setEnabled(true);
    }
    scoreLabel.sceneObject().setActive(true);
    co_await sky::wait(2.5f);
    highScoreParticle->setActive(false);
}

// The count rises even without online reports; only the report itself depends on them. The two
// methods below work the same way.
void InGame_Navigation::Bot02Achievement() {
    ++bot02AchievementCount;
    if (onlineReports) {
        onlineReports->Bot02Achievement();
    }
}

void InGame_Navigation::Bot04Achievement() {
    ++bot04AchievementCount;
    if (onlineReports) {
        onlineReports->Bot04Achievement();
    }
}

void InGame_Navigation::Bot05Achievement() {
    ++bot05AchievementCount;
    if (onlineReports) {
        onlineReports->Bot05Achievement();
    }
}

} // namespace skylorn
