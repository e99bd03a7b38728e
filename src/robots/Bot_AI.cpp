/*
 * Carries what the robot types share, from the drop into the arena to destruction or departure by
 * rocket. Robots are reused, so awake looks things up once while onEnable resets the state and
 * counts the robot in for each life. The mode in updateCall ties the steps together: update runs
 * the derived type's ModeSteps, which calls shared steps such as Falling, CharacterLost and
 * Rising. Aiming waits for lateUpdate, because it multiplies onto the pose the clips have given. A
 * shot enters through ShotHit and ends in Hit or Destroyed.
 */
#include "robots/Bot_AI.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/Character_Life.h"
#include "round/RobotShadows.h"
#include "state/DataHolder.h"

#include <cassert>

namespace skylorn {

namespace {

constexpr const char* kUnlit = "Customizado/BG_Unlit_texture_color";
constexpr float kAimSmoothing = 5.0f;
constexpr float kAimAheadWithoutTarget = 10.0f;
constexpr float kRiseGrowth = 25.0f / 15.0f; // of the height risen, per second
constexpr float kFlashRate = 10.0f;          // a flash lasts 1/10 s
constexpr float kFlashShininess = -1.0f;
constexpr float kShakeFade = 0.2f;
constexpr float kDepartureWait = 2.0f;

bool SimpleGraphics() {
    return DataHolder::op_Settings[0] != 0;
}

// A setting of 10 gives full volume and 5 gives half.
float EffectsVolume() {
    return float(DataHolder::op_Settings[2]) * 0.1f;
}

sky::Vec3 OnFloor(sky::Vec3 p) {
    return {p.x, 0.0f, p.z};
}

} // namespace

// Type 5 with "falling" yields "bot_05_falling". The short and full names share their index, which
// clipName relies on. The short names are kept as views, so the text behind them must outlive the
// robot; literals do.
Bot_AI::Bot_AI(int botType, std::string_view jointPath, std::vector<std::string_view> clips,
               int lifePoints)
    : m_botType(botType), m_jointPath(jointPath), m_lifePoints(lifePoints),
      m_shortClips(std::move(clips)) {
    assert(botType >= 1 && botType <= SpawnBots_Core::kBotTypes);
    const std::string prefix = "bot_0" + std::to_string(botType) + "_";
    for (std::string_view shortName : m_shortClips) {
        m_clips.push_back(prefix + std::string(shortName));
    }
}

// The reference points into the list the constructor filled, so a routine can hold it across its
// waits.
const std::string& Bot_AI::clipName(std::string_view shortName) const {
    for (std::size_t i = 0; i < m_shortClips.size(); ++i) {
        if (m_shortClips[i] == shortName) {
            return m_clips[i];
        }
    }
    assert(false && "a clip the type does not have");
    return m_clips.front();
}

void Bot_AI::awake() {
    const sky::SceneObject& manager = world().object("Game_Manager");
    s_objPool = &manager.component<ObjPool>();
    s_SP_M = &manager.component<SpawnPoint_Manager>();
    s_SB_C = &manager.component<SpawnBots_Core>();
    c_anim = &sceneObject().component<sky::ClipPlayer>();
    c_audio = getComponent<sky::SoundEmitter>();
    if (!c_audio) {
        c_audio = &sceneObject().addComponent<sky::SoundEmitter>(); // the robot's own voice
    }
    c_charCtrl = &sceneObject().component<sky::CharacterController>();
    sky::Camera* camera = sky::Camera::main(world());
    if (!camera) {
        sky::contentError("robot \"" + sceneObject().name() + "\" finds no main camera");
    }
    cameraAnim = &camera->sceneObject().component<sky::ClipPlayer>();
    childJointMiddle = &sceneObject().child(m_jointPath).transform();
    // Stands in for the clip's pose whenever no clip has posed the joint.
    m_jointRest = childJointMiddle->localRotation();
    // With simple graphics no lender is fetched, and onEnable and onDisable then skip the shadow.
    if (!SimpleGraphics()) {
        s_ShadowManager = RobotShadowLender(world());
    }
    LoadContent();
}

// The sounds, the clips the type plays and the shakes it asks of the camera: all looked up
// once, so a template that lacks one stops the game when the robot is made.
sky::AudioClip Bot_AI::Sound(const std::string& file) const {
    return world().audioClips().clip(file);
}

void Bot_AI::LoadContent() {
    const SoundFiles& files = soundFiles;
    shoot01Fx = Sound(files.shoot01Fx);
    groundImpact = Sound(files.groundImpact);
    // BotRocket draws index 0 or 1, so two rocket sounds are needed.
    for (const std::string& rocket : files.rocketFX) {
        rocketFX.push_back(Sound(rocket));
    }
    // Hit draws from hitImpact, so a type that can survive a hit needs a damage model and two of
    // these sounds.
    if (HasDamageModel()) {
        for (const std::string& hit : files.hitImpact) {
            hitImpact.push_back(Sound(hit));
        }
    }
    for (const std::string& clip : m_clips) {
        c_anim->state(clip);
    }
    cameraAnim->state("cam_shake_01");
    cameraAnim->state("cam_shake_02");

    m_bodyMaterial = meshRenderer.front()->sharedMaterial();
    if (SimpleGraphics()) {
        // This changes the shared materials themselves, so everything else that uses them turns
        // unlit too. No flash material is made on this path, which is why FlashOn and FlashOff
        // leave early under the same setting.
        for (sky::MeshRenderer* body : meshRenderer) {
            body->sharedMaterial()->setShader(kUnlit);
        }
        return;
    }
    shader_Shininess = m_bodyMaterial->getFloat(sky::Material::kShininess);
    // The flash look is prepared once on a copy, so a hit only has to swap materials.
    m_flashMaterial = m_bodyMaterial->clone();
    m_flashMaterial->setFloat(sky::Material::kShininess, kFlashShininess);
}

void Bot_AI::start() {
    world().collision().setGravity(sky::Vec3(0.0f, -kGravity, 0.0f));
    playerScript = &DataHolder::player01->component<Character_Life>();
    // The robot's shots carry this ID, and IgnoresShot compares it to tell its own shots from
    // those of others.
    thisBotID = instanceId();
}

void Bot_AI::onEnable() {
    bot_lifePoints = m_lifePoints;
    // Set before Activated, which may choose another mode; OnSpawn puts the robot into falling.
    updateCall = kIdle;
    // Both counts are taken back in onDisable, unless the robot is flying off by then.
    ++s_SP_M->numberBotsAtual;
    ++s_SB_C->BotCount(m_botType);
    // Has to come before the aim is reset below: OnSpawn turns the robot to a random heading, and
    // the aim must start from that one.
    Activated();
    ao_object->setActive(false);
    if (s_ShadowManager) {
        s_ShadowManager->LendShadow(thisMesh);
    }
    rocket_particles->setActive(false);
    rocket_light->setActive(false);
    bot_fly = false;
    if (HasDamageModel()) {
        sparkBase->setActive(false);
        thisMesh->sceneObject().setLayer(kBodyLayer);
    }
    c_audio->setLoop(false);
    c_audio->setVolume(1.0f);
    c_audio->stop();
    hitBool = false;
    botLook = false;
    hitCount = 0.0f;
    // A robot deactivated in the middle of a flash would otherwise come back wearing the flash
    // material.
    FlashOff();
    // Whatever the last life left, the aim starts from where the robot faces now.
    lastRotation = transform().rotation();
    desiredRotation = lastRotation;
    // No clip has posed the joint in this life yet, so the rest pose is used until lateUpdate
    // reads a new one.
    m_clipPose = m_jointRest;
    HoldAim();
}

void Bot_AI::OnSpawn(std::string_view fallingClip) {
    c_anim->play(fallingClip, sky::PlayMode::StopAll);
    updateCall = kFalling;
    transform().setRotation(sky::euler(0.0f, float(sky::Random::range(0, 360)), 0.0f));
    rocket_particles->setActive(false);
}

void Bot_AI::onDisable() {
    // A pending turn timer would otherwise fire on in the pool and into the next life.
    cancelInvoke();
    if (bot_fly) {
        bot_fly = false;
    } else {
        --s_SP_M->numberBotsAtual;
        --s_SB_C->BotCount(m_botType);
    }
    if (s_ShadowManager) {
        s_ShadowManager->ReturnShadow(thisMesh);
    }
}

// Nothing else happens here, so a type that leaves a shared step out of its ModeSteps does without
// it.
void Bot_AI::update() {
    ModeSteps();
}

// Measured in full, height included, unlike FlatToCharacter.
float Bot_AI::DistanceToCharacter() const {
    return sky::distance(transform().position(), DataHolder::player01->transform().position());
}

// The character is taken at the robot's own height, so the result is level. It is zero when one is
// right above the other, and callers must allow for that.
sky::Vec3 Bot_AI::FlatToCharacter() const {
    const sky::Vec3 me = transform().position();
    const sky::Vec3 character = DataHolder::player01->transform().position();
    return sky::Vec3(character.x, me.y, character.z) - me;
}

float Bot_AI::AngleToCharacter() const {
    return sky::angle(transform().forward(), FlatToCharacter());
}

void Bot_AI::TurnTowards(sky::Vec3 direction, float factor) {
    // Right above or below the character there is no way to face: keep the heading.
    if (direction == sky::Vec3(0.0f)) {
        return;
    }
    // The factor is the share of the remaining turn made in this call, so the turn slows as it
    // nears its goal. A rate of 0.5 in a frame of 0.02 s covers a hundredth of it.
    SetHeading(sky::lerp(transform().rotation(), sky::lookRotation(direction), factor));
}

// The upper body hangs from the legs: turned with them, it would fire along them until the
// late step aims it again. It keeps its aim in the world instead.
void Bot_AI::SetHeading(sky::Quat heading) {
    transform().setRotation(heading);
    HoldAim();
}

void Bot_AI::HoldAim() {
    // The world aim comes first and the clip's local pose second, so the clip's own movement of
    // the joint still shows on top of the aim.
    childJointMiddle->setRotation(lastRotation * m_clipPose);
}

void Bot_AI::WalkForward(float speed) {
    // The speed is handed over as it is, without the frame time.
    c_charCtrl->simpleMove(sky::normalizeSafe(transform().forward()) * speed);
}

void Bot_AI::Falling() {
    if (updateCall != kFalling) {
        return;
    }
    // The robot does not steer while it drops: the zero move leaves the fall to the controller,
    // whose ground contact is tested below.
    c_charCtrl->simpleMove(sky::Vec3(0.0f));
    if (const sky::Vec3 towards = FlatToCharacter(); towards != sky::Vec3(0.0f)) {
        SetHeading(sky::lookRotation(towards));
    }
    if (!c_charCtrl->isGrounded()) {
        return;
    }
    if (transform().position().y < kLandedBelow) {
        // Must come before Landed, which may already choose the next mode; set afterwards, it
        // would wipe that choice.
        updateCall = kIdle;
        Landed();
        CameraShake("cam_shake_01");
    } else {
        // Grounded this high, the robot is resting on something above the floor. It is pushed
        // along +z until it drops off, and stays in the falling mode meanwhile.
        c_charCtrl->simpleMove(sky::Vec3(0.0f, 0.0f, kSlideOffSpeed));
    }
}

bool Bot_AI::FallenOff() {
    if (transform().position().y >= kFallenOffBelow) {
        return true;
    }
    // Deactivating runs onDisable, which corrects the counts. The robot leaves without an
    // explosion or an entry in the statistics.
    sceneObject().setActive(false);
    return false;
}

void Bot_AI::CharacterLost() {
    // The mode test makes the departure start once, and the height test lets a robot that is still
    // dropping land first.
    if (updateCall == kDeparting || playerScript->LifePoints() > 0 ||
        transform().position().y >= kLandedBelow) {
        return;
    }
    cancelInvoke();
    // Has to come before BotRocket is started, or it would stop that routine as well. It also
    // keeps a waiting walk routine from overwriting the departing mode.
    stopAllRoutines();
    updateCall = kDeparting;
    c_anim->crossFade(clipName("stand_01"), animBlendTime, sky::PlayMode::StopAll);
    startRoutine(BotRocket());
}

void Bot_AI::Rising() {
    if (!bot_fly) {
        return;
    }
    if (transform().position().y <= kRiseTop) {
        const float dt = time().deltaTime;
        // bot_flySpeed holds the height risen, not a speed. It grows by 5/3 of itself per second:
        // at height 3 a frame of 0.02 s adds 0.1. The growth is capped at 1 unit a frame, which at
        // that frame time sets in at height 30.
        bot_flySpeed += sky::clamp(bot_flySpeed * dt * kRiseGrowth, 0.0f, 1.0f);
        transform().setPosition(bot_flyPosition + sky::Vec3(0.0f, bot_flySpeed, 0.0f));
    } else if (c_audio->isPlaying()) {
        c_audio->stop();
    }
}

void Bot_AI::HitFlash() {
    if (!hitBool) {
        return;
    }
    // A frame of 0.02 s adds 0.2, so the flash ends after about five frames. Hit leaves the count
    // alone, so a second hit during a flash does not prolong it.
    hitCount += time().deltaTime * kFlashRate;
    if (hitCount >= 1.0f) {
        hitBool = false;
        FlashOff();
        thisMesh->sceneObject().setLayer(kBodyLayer);
        hitCount = 0.0f;
    }
}

sky::Routine Bot_AI::BotRocket() {
    // Rising measures from this point, so it is taken before the wait.
    bot_flyPosition = transform().position();
    c_anim->crossFade(clipName(DepartureClip()), animBlendTime);
    botLook = false;
    co_await sky::wait(kDepartureWait);
    ao_object->setActive(false);
    rocket_particles->setActive(true);
    rocket_light->setActive(true);
    s_objPool->ActivateBotFallFX(transform().position());
    c_audio->setClip(rocketFX[std::size_t(sky::Random::range(0, 2))]);
    c_audio->setLoop(true);
    c_audio->setVolume(EffectsVolume());
    c_audio->play();
    bot_fly = true;
    // Has to be above zero: the growth is proportional to the height, so from 0 the robot would
    // never lift off.
    bot_flySpeed = 0.01f;
}

void Bot_AI::lateUpdate() {
    // The aim multiplies onto the pose the clips gave; where no clip posed the joint this
    // frame, that is its rest pose, not the aim's own last output.
    m_clipPose =
        c_anim->posedRotation(*childJointMiddle) ? childJointMiddle->localRotation() : m_jointRest;
    // Without a character to aim at, a point straight ahead eases the upper body back in line with
    // the legs.
    const sky::Vec3 target =
        AimsAtCharacter() ? DataHolder::player01->transform().position()
                          : transform().position() + transform().forward() * kAimAheadWithoutTarget;
    const sky::Vec3 joint = childJointMiddle->position();
    // The target is brought to the joint's height, so the upper body turns without tilting. When
    // nothing is left of the offset, the last wanted aim stays.
    const sky::Vec3 d = sky::Vec3(target.x, joint.y, target.z) - joint;
    if (d != sky::Vec3(0.0f)) {
        desiredRotation = sky::lookRotation(d);
    }
    // A frame of 0.02 s closes a tenth of the remaining angle, so the aim trails a moving
    // character.
    lastRotation = sky::slerp(lastRotation, desiredRotation, time().deltaTime * kAimSmoothing);
    HoldAim();
}

sky::Vec3 Bot_AI::ShotPoint() const {
    return OnFloor(childJointMiddle->position() + childJointMiddle->forward() * kShotAhead);
}

float Bot_AI::UpperBodyYaw() const {
    return childJointMiddle->eulerAngles().y;
}

void Bot_AI::PlayOnce(const sky::AudioClip& clip) {
    // The same emitter carries the rocket's loop, so looping, clip and volume are all set anew for
    // each sound.
    c_audio->setLoop(false);
    c_audio->setClip(clip);
    c_audio->setVolume(EffectsVolume());
    c_audio->play();
}

void Bot_AI::GroundImpact() {
    ao_object->setActive(true);
    s_objPool->ActivateBotFallFX(transform().position());
    PlayOnce(groundImpact);
}

float Bot_AI::PlayRising() {
    c_anim->play(clipName("rising"), sky::PlayMode::StopAll);
    // The time to wait before the next clip, shortened so that its blend starts inside this one:
    // 1.5 s with a blend of 0.3 s gives 1.2 s. A type that calls this must list "rising" among its
    // clips.
    return c_anim->state(clipName("rising")).length() - animBlendTime;
}

void Bot_AI::CameraShake(std::string_view clip) {
    if (DataHolder::ReducedEffects()) {
        return;
    }
    cameraAnim->crossFade(clip, kShakeFade, sky::PlayMode::StopAll);
}

bool Bot_AI::IgnoresShot(const sky::SceneObject& /*shot*/, int shooterId) const {
    // By default a robot's own shots never hurt it; a type can override this, as type 5 does.
    return shooterId == thisBotID;
}

void Bot_AI::ShotHit(sky::SceneObject& shot) {
    if (!shot.compareTag("bullet")) {
        return;
    }
    // Shooter and type are read while the shot is still active, before it is put away below.
    const int shooterId = s_objPool->GetBotID(shot);
    const int shooterType = s_objPool->GetBotNumber(shot);
    if (IgnoresShot(shot, shooterId)) {
        // An ignored shot is left untouched and flies on.
        return;
    }
    --bot_lifePoints;
    // Placed before the shot is moved to the origin, since the effect belongs where the shot
    // struck.
    s_objPool->ActivateShootDeathFX(OnFloor(shot.transform().position()));
    shot.setActive(false);
    shot.transform().setPosition(sky::Vec3(0.0f));
    if (bot_lifePoints > 0) {
        Hit();
    } else {
        Destroyed(shooterType, shooterId);
    }
}

void Bot_AI::Hit() {
    // The sparks mark the last life: a robot with five lives shows them from its fourth hit on.
    if (bot_lifePoints == 1) {
        sparkBase->setActive(true);
    }
    hitBool = true;
    FlashOn();
    // The layer changes even when the flash itself is switched off; HitFlash puts it back.
    thisMesh->sceneObject().setLayer(kFlashLayer);
    PlayOnce(hitImpact[std::size_t(sky::Random::range(0, 2))]);
}

void Bot_AI::Destroyed(int shooterType, int shooterId) {
    cancelInvoke();
    ++DataHolder::op_Statistics[std::size_t(DataHolder::DestroyedIndex(m_botType))];
    // Kept because the robot is moved to the origin before it is deactivated, while the explosion
    // and the core ball belong here.
    const sky::Vec3 here = OnFloor(transform().position());
    s_objPool->ActivateBotExplosion(here);
    CameraShake("cam_shake_02");
    s_objPool->ActivateCoreBall(here);
    KilledBy(shooterId);
    // The kill is credited to the robot that fired, by its ID, and only shooters of types 2 and 4
    // are tracked.
    if (shooterType == 2) {
        s_objPool->Bot02Achievement(shooterId, true);
    } else if (shooterType == 4) {
        s_objPool->Bot04Achievement(shooterId, true);
    }
    OwnKillsEnd();
    transform().setPosition(sky::Vec3(0.0f));
    // Comes last, as it runs onDisable, which takes the robot off the counts.
    sceneObject().setActive(false);
}

// The flash shows on a copy of the body's material that takes the current skin at each hit,
// so a robot never flashes the others that share the material nor keeps an old skin.
void Bot_AI::FlashOn() {
    if (SimpleGraphics() || DataHolder::ReducedEffects()) {
        return;
    }
    constexpr std::string_view skin = sky::Material::kMainTexture;
    m_flashMaterial->setTexture(skin, m_bodyMaterial->getTexture(skin));
    m_flashMaterial->setTextureOffset(skin, m_bodyMaterial->textureOffset(skin));
    m_flashMaterial->setTextureScale(skin, m_bodyMaterial->textureScale(skin));
    // Only the first renderer changes material, the one whose material was taken as the body's.
    meshRenderer.front()->setSharedMaterial(m_flashMaterial);
}

void Bot_AI::FlashOff() {
    if (SimpleGraphics() || DataHolder::ReducedEffects()) {
        return;
    }
    meshRenderer.front()->setSharedMaterial(m_bodyMaterial);
}

} // namespace skylorn
