#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <array>

namespace sky {
class Camera;
class CharacterController;
class SceneObject;
class SpriteRenderer;
} // namespace sky

namespace skylorn {

// Turns the player's input into the character's run across the arena floor. Every scheme
// yields a flat direction of unit length or none; analog deflection never changes the speed,
// which only the chosen power-up sets.
class Controls : public sky::Component {
public:
    // op_Settings[4]
    enum Scheme {
        FixedJoystick = 0,
        FloatingJoystick = 1,
        TowardsFinger = 2,
        GamepadAxes = 3,
        Tilt = 4,
        Keys = 5,
    };
    static constexpr float kDefaultSpeed = 6.4125f; // the running clips' own pace
    static constexpr std::array<float, 5> kSpeedByPowerUp{6.2f, 7.0f, 6.2f, 6.2f, 6.2f};

    sky::Vec3 playerMoveToVector{0.0f};  // flat, unit length or zero
    float playerLookSmoothSpeed = 10.0f; // share of the remaining turn closed per second
    float playerSpeed = kDefaultSpeed;
    sky::SceneObject* joystickSprite = nullptr;
    sky::SpriteRenderer* c_joystickRenderer = nullptr; // hidden means disabled
    sky::CharacterController* Controller = nullptr;
    float axisX = 0.0f;
    float axisZ = 0.0f;
    bool playerStand = true; // the animation plays standing clips while set

    float PlayerSpeed() const { return playerSpeed; }
    void PlayerSpeed(float value) { playerSpeed = value; }
    // At every round start: the run speed of the chosen power-up.
    void WhatPowerUp();

    void awake() override;
    void start() override;
    void update() override;

private:
    void FixedJoystickStep(const sky::Camera& camera);
    void FloatingJoystickStep(const sky::Camera& camera);
    void TowardsFingerStep(const sky::Camera& camera);
    void GamepadStep();
    void TiltStep();
    void KeysStep();

    sky::Vec3 FromJoystickTo(const sky::Camera& camera, sky::Vec2 pixels) const;
    void PlaceJoystickUnder(const sky::Camera& camera, sky::Vec2 pixels);
    void ShowJoystick(bool shown);
    void TowardsPoint(const sky::Camera& camera, sky::Vec2 pixels);
    void SteerWith(sky::Vec3 direction);
    void RunAlongAxes();
    void MoveStep();
    void TurnStep();
};

} // namespace skylorn
