#pragma once

#include "platform/input_source.h"

#include <string_view>

namespace sky {

struct Platform;

// The headless input backend: tests and the autoplay pilot script what a player would do.
// Whatever is scripted between two frames is seen by the next one.
class ScriptedInputSource : public InputSource {
public:
    explicit ScriptedInputSource(int screenWidth = 1280, int screenHeight = 720);

    void pressKey(Key key);
    void releaseKey(Key key);

    void setMousePosition(Vec2 pixels); // origin bottom-left
    void pressMouseButton(int button);
    void releaseMouseButton(int button);

    // A finger held without a move reads Stationary on the frames after it began.
    void touchBegin(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchEnd(int fingerId); // lifted where it last was
    void touchCancel(int fingerId);

    // Returns the device id the other gamepad calls take.
    int connectGamepad(std::string_view name = "Scripted Gamepad");
    void disconnectGamepad(int device);
    void pressGamepadButton(int device, int button);
    void releaseGamepadButton(int device, int button);
    void setLeftStick(int device, Vec2 stick); // x right, y up
    void setRightStick(int device, Vec2 stick);

    void setAcceleration(Vec3 gravity); // in g; a phone lying face up reads (0, 0, -1)
    void setTiltFromMouse(bool fromMouse);
    void setScreenSize(int width, int height);

private:
    int m_nextDevice = 1;
};

// The scripted input of a world made with the headless platform.
ScriptedInputSource& scriptedInput(Platform& platform);

} // namespace sky
