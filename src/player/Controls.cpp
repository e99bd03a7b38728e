/*
 * Turns one input scheme per frame into a step and a turn of the character. update() picks the
 * scheme from op_Settings[4]; each scheme settles a flat direction in playerMoveToVector, which
 * MoveStep and TurnStep then read, so it has to be set before either runs. playerStand records the
 * outcome of the frame for the animation. awake() fetches the joystick's renderer and start() the
 * character controller, and both must have run before a scheme steps.
 */
#include "player/Controls.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/collision/character_controller.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "state/DataHolder.h"

namespace skylorn {

namespace {

constexpr float kStickThreshold = 0.1f;
constexpr float kTiltThreshold = 0.035f;
constexpr float kFingerOnCharacter = 1.0f / 30.0f; // of the screen height: holds it still
constexpr int kFirstYaw = 90;
constexpr int kLastYawExcluded = 180;

// A touch in its Began frame is not held yet, so the character starts running a frame later at the
// earliest.
bool Held(sky::TouchPhase phase) {
    return phase == sky::TouchPhase::Moved || phase == sky::TouchPhase::Stationary;
}

// Values are cut, not rescaled: 0.1 passes as 0.1 and 0.09 becomes 0. Since RunAlongAxes
// normalises afterwards, a lone 0.1 already gives full speed.
float PastThreshold(float value) {
    return value >= kStickThreshold || value <= -kStickThreshold ? value : 0.0f;
}

// A frame with touches leaves the mouse alone; of its touches only finger 0 steers.
template <class Handle> bool ForFingerZero(const sky::Input& in, Handle&& handle) {
    for (int i = 0; i < in.touchCount(); ++i) {
        if (in.touch(i).fingerId == 0) {
            handle(in.touch(i));
        }
    }
    return in.touchCount() > 0;
}

const sky::Camera& MainCamera(sky::World& world) {
    const sky::Camera* camera = sky::Camera::main(world);
    if (!camera) {
        sky::contentError("Controls: the arena has no main camera");
    }
    return *camera;
}

} // namespace

void Controls::awake() {
    if (!joystickSprite) {
        sky::contentError("Controls on '" + sceneObject().name() + "' has no joystick sprite");
    }
    c_joystickRenderer = &joystickSprite->component<sky::SpriteRenderer>();
    // Hidden until the fixed or the floating scheme shows it; the other schemes have no use for
    // it.
    ShowJoystick(false);
}

void Controls::start() {
    // Whole degrees from 90 to 179.
    const int yaw = sky::Random::range(kFirstYaw, kLastYawExcluded);
    transform().setRotation(sky::euler(0.0f, float(yaw), 0.0f));
    Controller = &sceneObject().component<sky::CharacterController>();
    // Input stays locked from here until CanControl is set again elsewhere; update() returns early
    // meanwhile.
    DataHolder::CanControl(false);
}

// Option 1 gives 7.0 and the other four 6.2. An option outside the table leaves playerSpeed as it
// was, which is kDefaultSpeed if nothing else has set it.
void Controls::WhatPowerUp() {
    const int powerUp = DataHolder::op_Options[0];
    if (powerUp >= 0 && powerUp < int(kSpeedByPowerUp.size())) {
        playerSpeed = kSpeedByPowerUp[std::size_t(powerUp)];
    }
}

void Controls::update() {
    if (!DataHolder::CanControl() || DataHolder::GamePaused()) {
        return;
    }
    // The camera is looked up only for the schemes that work with screen positions, so gamepad,
    // tilt and keys need no main camera. An unknown setting moves nothing.
    switch (DataHolder::op_Settings[4]) {
    case FixedJoystick:
        FixedJoystickStep(MainCamera(world()));
        break;
    case FloatingJoystick:
        FloatingJoystickStep(MainCamera(world()));
        break;
    case TowardsFinger:
        TowardsFingerStep(MainCamera(world()));
        break;
    case GamepadAxes:
        GamepadStep();
        break;
    case Tilt:
        TiltStep();
        break;
    case Keys:
        KeysStep();
        break;
    default:
        break;
    }
}

void Controls::FixedJoystickStep(const sky::Camera& camera) {
    // Repeated each frame, as awake() hid the sprite and the scheme can be chosen later.
    ShowJoystick(true);
    const bool touched = ForFingerZero(input(), [&](const sky::Touch& touch) {
        if (Held(touch.phase)) {
            SteerWith(FromJoystickTo(camera, touch.position));
        } else {
            playerStand = true;
        }
    });
    if (touched) {
        return;
    }
    if (input().mouseButton(0)) {
        SteerWith(FromJoystickTo(camera, input().mousePosition()));
    } else {
        playerStand = true;
    }
}

void Controls::FloatingJoystickStep(const sky::Camera& camera) {
    const bool touched = ForFingerZero(input(), [&](const sky::Touch& touch) {
        // The joystick moves under the finger before any direction is measured, so later frames
        // steer by the distance dragged from where the touch began.
        if (touch.phase == sky::TouchPhase::Began) {
            PlaceJoystickUnder(camera, touch.position);
        }
        if (Held(touch.phase)) {
            SteerWith(FromJoystickTo(camera, touch.position));
        } else {
            playerStand = true;
        }
        if (touch.phase == sky::TouchPhase::Ended) {
            ShowJoystick(false);
        }
    });
    if (touched) {
        return;
    }
    const sky::Vec2 mouse = input().mousePosition();
    // Placing comes first here too; otherwise a press would steer from the joystick's previous
    // place.
    if (input().mouseButtonDown(0)) {
        PlaceJoystickUnder(camera, mouse);
    }
    if (input().mouseButton(0)) {
        SteerWith(FromJoystickTo(camera, mouse));
    } else {
        playerStand = true;
    }
    if (input().mouseButtonUp(0)) {
        ShowJoystick(false);
    }
}

void Controls::TowardsFingerStep(const sky::Camera& camera) {
    const bool touched = ForFingerZero(input(), [&](const sky::Touch& touch) {
        if (Held(touch.phase)) {
            TowardsPoint(camera, touch.position);
        } else {
            playerStand = true;
        }
    });
    if (touched) {
        return;
    }
    if (input().mouseButton(0)) {
        TowardsPoint(camera, input().mousePosition());
    } else {
        playerStand = true;
    }
}

void Controls::GamepadStep() {
    // Each axis is cut on its own, so 0.05 sideways with 1.0 forward runs straight ahead.
    axisZ = PastThreshold(input().axis("Vertical"));
    axisX = PastThreshold(input().axis("Horizontal"));
    RunAlongAxes();
}

void Controls::TiltStep() {
    const sky::Vec2 centre = DataHolder::TiltCenter();
    const sky::Vec3 tilt = input().acceleration();
    axisZ = tilt.y - centre.y;
    axisX = tilt.x - centre.x;
    sky::Vec3 v(axisX, 0.0f, axisZ);
    const float length = glm::length(v);
    if (length > 1.0f) {
        v /= length;
    }
    // With the other axis at its centre, a tilt 0.03 off centre stands still and one of 0.04 runs
    // at full speed.
    const bool tilted = glm::length(v) > kTiltThreshold;
    playerMoveToVector = tilted ? sky::normalizeSafe(v) : sky::Vec3(0.0f);
    MoveStep();
    // A zero vector has no direction to look in, so a level device keeps the last facing.
    if (tilted) {
        TurnStep();
    }
    playerStand = !tilted;
}

void Controls::KeysStep() {
    const sky::Input& in = input();
    // Down before up and left before right, so both held runs back or left.
    if (in.key(sky::Key::Down) || in.key(sky::Key::S)) {
        axisZ = -1.0f;
    } else if (in.key(sky::Key::Up) || in.key(sky::Key::W)) {
        axisZ = 1.0f;
    } else {
        axisZ = 0.0f;
    }
    if (in.key(sky::Key::Left) || in.key(sky::Key::A)) {
        axisX = -1.0f;
    } else if (in.key(sky::Key::Right) || in.key(sky::Key::D)) {
        axisX = 1.0f;
    } else {
        axisX = 0.0f;
    }
    RunAlongAxes();
}

// Screen right becomes world +x and screen up world +z. Both are shares of the screen's width and
// height, not pixels: on a 2000 by 1000 screen, 100 pixels right and 100 up give 0.05 and 0.1, a
// direction steeper than the drag.
sky::Vec3 Controls::FromJoystickTo(const sky::Camera& camera, sky::Vec2 pixels) const {
    const sky::Vec3 centre = camera.worldToViewportPoint(joystickSprite->transform().position());
    const sky::Vec3 finger = camera.screenToViewportPoint(sky::Vec3(pixels, 0.0f));
    return sky::normalizeSafe(sky::Vec3(finger.x - centre.x, 0.0f, finger.y - centre.y));
}

void Controls::PlaceJoystickUnder(const sky::Camera& camera, sky::Vec2 pixels) {
    sky::Transform& joystick = joystickSprite->transform();
    joystick.setPosition(camera.screenToWorldPoint(pixels.x, pixels.y, 1.0f));
    sky::Vec3 local = joystick.localPosition();
    // Pins the depth relative to the parent, whatever the conversion to world space yielded.
    local.z = 1.0f;
    joystick.setLocalPosition(local);
    ShowJoystick(true);
}

void Controls::ShowJoystick(bool shown) {
    // Only the renderer is switched; the object keeps its transform, which FromJoystickTo measures
    // from.
    c_joystickRenderer->setEnabled(shown);
}

void Controls::TowardsPoint(const sky::Camera& camera, sky::Vec2 pixels) {
    const sky::Vec3 character = camera.worldToScreenPoint(transform().position());
    const float w = float(camera.pixelWidth());
    const float h = float(camera.pixelHeight());
    playerMoveToVector = sky::normalizeSafe(
        sky::Vec3(pixels.x / w - character.x / w, 0.0f, pixels.y / h - character.y / h));
    // The direction uses screen shares, but this distance is in pixels: on a screen 900 high the
    // character stands while the finger is within 30 pixels. Without this zone it would keep
    // overshooting and turning about the finger.
    if (glm::distance(sky::Vec2(character), pixels) > h * kFingerOnCharacter) {
        MoveStep();
        TurnStep();
        playerStand = false;
    } else {
        playerStand = true;
    }
}

void Controls::SteerWith(sky::Vec3 direction) {
    playerMoveToVector = direction;
    // The exact comparison works because normalizeSafe hands back a true zero vector when there is
    // no direction.
    if (direction == sky::Vec3(0.0f)) {
        playerStand = true;
        return;
    }
    MoveStep();
    TurnStep();
    playerStand = false;
}

void Controls::RunAlongAxes() {
    // Normalising keeps diagonals from being faster: axes of 1 and 1 become about 0.71 each.
    playerMoveToVector = sky::normalizeSafe(sky::Vec3(axisX, 0.0f, axisZ));
    MoveStep();
    if (axisX == 0.0f && axisZ == 0.0f) {
        playerStand = true;
        return;
    }
    TurnStep();
    playerStand = false;
}

void Controls::MoveStep() {
    // Scaled by the frame time: at speed 6.2 and 0.02 s a frame, the step is 0.124 units.
    Controller->move(playerMoveToVector * playerSpeed * time().deltaTime);
}

void Controls::TurnStep() {
    // At 0.02 s a frame this closes 0.2 of the remaining turn. From 0.1 s upwards the clamp holds
    // it at 1, so a slow frame lands on the target instead of swinging past it.
    const float factor = sky::clamp01(time().deltaTime * playerLookSmoothSpeed);
    const sky::Quat look = sky::lookRotation(playerMoveToVector, sky::kUp);
    transform().setRotation(sky::lerp(transform().rotation(), look, factor));
}

} // namespace skylorn
