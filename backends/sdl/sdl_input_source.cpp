/*
 * Turns SDL events into the engine's input events, with positions in drawable pixels from the
 * bottom left and acceleration as gravity in g. handleEvent is the way in: it drops mouse events
 * made from touches and hands the rest to a handler for their kind, which updates what is held and
 * calls send. Tilt has three sources, in order of rank: the device's accelerometer, one gamepad's,
 * and the mouse with its right button held. A sensor takes over at its first reading, not when it
 * is opened.
 */
#include "sdl/sdl_input_source.h"

#include "core/log.h"

#ifdef __EMSCRIPTEN__
#include "sdl/browser_motion.h"
#endif

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sky {

namespace {

using Kind = InputEvent::Kind;

// Gravity for a device flat on its back: one g straight into the screen. It is also the rest value
// while the mouse is not tilting.
constexpr Vec3 kLyingFaceUp{0.0f, 0.0f, -1.0f};

// Maps by scancode, the key's place on the board, so a change of keyboard layout does not move the
// controls. Keys without an engine counterpart give nothing, and onKey drops them.
std::optional<Key> keyFor(SDL_Scancode code) {
    // The ranges rely on both enumerations running in the same unbroken order: SDL_SCANCODE_C is
    // two past A and becomes Key::A + 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        return Key(int(Key::A) + (code - SDL_SCANCODE_A));
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        return Key(int(Key::Digit1) + (code - SDL_SCANCODE_1));
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        return Key(int(Key::F1) + (code - SDL_SCANCODE_F1));
    }
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Digit0;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    default:
        return std::nullopt;
    }
}

// SDL counts left, middle, right, while the engine has right as 1 and middle as 2. The result also
// indexes m_mouseHeld, where 1 is the button that tilts.
std::optional<int> mouseButtonFor(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return std::nullopt;
    }
}

std::optional<int> gamepadButtonFor(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return gamepad::kSouth;
    case SDL_CONTROLLER_BUTTON_B:
        return gamepad::kEast;
    case SDL_CONTROLLER_BUTTON_X:
        return gamepad::kWest;
    case SDL_CONTROLLER_BUTTON_Y:
        return gamepad::kNorth;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return gamepad::kLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return gamepad::kRightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
        return gamepad::kBack;
    case SDL_CONTROLLER_BUTTON_START:
        return gamepad::kStart;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return gamepad::kLeftStickPress;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return gamepad::kRightStickPress;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return gamepad::kDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return gamepad::kDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return gamepad::kDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return gamepad::kDpadRight;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return gamepad::kGuide;
    default:
        return std::nullopt;
    }
}

float stickValue(Sint16 value) {
    // Sint16 reaches one further down than up: -32768 / 32767 is just below -1, and the clamp
    // brings it back.
    return std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
}

// Mouse events SDL makes up from fingers (and fingers from the mouse) would count twice:
// the engine already drives the mouse from the first touch.
bool fromTouch(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.which == SDL_TOUCH_MOUSEID;
    case SDL_MOUSEMOTION:
        return event.motion.which == SDL_TOUCH_MOUSEID;
    default:
        return false;
    }
}

bool fromMouse(const SDL_Event& event) {
    return event.tfinger.touchId == SDL_MOUSE_TOUCHID;
}

} // namespace

struct SdlInputSource::Devices {
    struct Controller {
        SDL_GameController* handle = nullptr;
        SDL_JoystickID id = 0;
        // SDL reports one axis at a time, so the other's last value is kept here and whole stick
        // positions can be sent.
        Vec2 leftStick{};
        Vec2 rightStick{};
    };

    // The subsystems that did start, so the destructor quits those and no others.
    Uint32 subsystems = 0;
    SDL_Sensor* accelerometer = nullptr;
    std::vector<Controller> controllers;
    std::optional<SDL_JoystickID> motionPad; // the gamepad whose accelerometer tilts

    // The result points into the vector, so adding or removing a controller makes it stale. Null
    // means the id was not opened here or has gone.
    Controller* find(SDL_JoystickID id) {
        const auto it = std::find_if(controllers.begin(), controllers.end(),
                                     [id](const Controller& c) { return c.id == id; });
        return it == controllers.end() ? nullptr : &*it;
    }
};

SdlInputSource::SdlInputSource(int windowWidth, int windowHeight)
    : m_devices(std::make_unique<Devices>()) {
    // Face buttons by position: 0 is always the bottom one, 1 the right one.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    for (const Uint32 subsystem : {Uint32(SDL_INIT_GAMECONTROLLER), Uint32(SDL_INIT_SENSOR)}) {
        if (SDL_InitSubSystem(subsystem) == 0) {
            m_devices->subsystems |= subsystem;
        } else {
            logWarning(std::string("input: ") + SDL_GetError());
        }
    }
    if (m_devices->subsystems & SDL_INIT_SENSOR) {
        for (int i = 0; i < SDL_NumSensors() && !m_devices->accelerometer; ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                m_devices->accelerometer = SDL_SensorOpen(i);
            }
        }
    }
    // The engine starts from a known state: a screen size, a device at rest, and tilt taken from
    // the mouse until a sensor reports.
    setWindowSize(windowWidth, windowHeight);
    send(Kind::Acceleration, 0, kLyingFaceUp);
    send(Kind::TiltFromMouse, 1);
#ifdef __EMSCRIPTEN__
    passBrowserMotionTo(this); // SDL has no sensors in a browser; the page's events stand in
#endif
}

// An accelerometer that is open but has sent nothing does not count, so a silent one leaves the
// mouse in charge.
bool SdlInputSource::tiltFromMouse() const {
    return !m_sensorReporting && !m_devices->motionPad;
}

SdlInputSource::~SdlInputSource() {
#ifdef __EMSCRIPTEN__
    // Detached first, so that no browser reading reaches an object being torn down.
    passBrowserMotionTo(nullptr);
#endif
    for (const Devices::Controller& controller : m_devices->controllers) {
        SDL_GameControllerClose(controller.handle);
    }
    if (m_devices->accelerometer) {
        SDL_SensorClose(m_devices->accelerometer);
    }
    SDL_QuitSubSystem(m_devices->subsystems);
}

void SdlInputSource::handleEvent(const SDL_Event& event) {
    if (fromTouch(event)) {
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        onKey(event, true);
        break;
    case SDL_KEYUP:
        onKey(event, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        onMouseButton(event, true);
        break;
    case SDL_MOUSEBUTTONUP:
        onMouseButton(event, false);
        break;
    case SDL_MOUSEMOTION:
        onMouseMotion(event);
        break;
    case SDL_FINGERDOWN:
        onFingerDown(event);
        break;
    case SDL_FINGERMOTION:
        onFingerMotion(event);
        break;
    case SDL_FINGERUP:
        onFingerUp(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        onControllerAdded(event);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        onControllerRemoved(event);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        onControllerButton(event, true);
        break;
    case SDL_CONTROLLERBUTTONUP:
        onControllerButton(event, false);
        break;
    case SDL_CONTROLLERAXISMOTION:
        onControllerAxis(event);
        break;
    case SDL_SENSORUPDATE:
        onSensor(event);
        break;
    case SDL_CONTROLLERSENSORUPDATE:
        onControllerSensor(event);
        break;
    case SDL_WINDOWEVENT:
        onWindowEvent(event);
        break;
    default:
        break;
    }
}

void SdlInputSource::setWindowSize(int width, int height) {
    setWindowSize(width, height, width, height);
}

void SdlInputSource::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    // At least 1 each way, because mousePixels divides by the window size and sendEmulatedTilt by
    // the pixel size.
    m_windowSize = {std::max(width, 1), std::max(height, 1)};
    m_pixelSize = {std::max(pixelWidth, 1), std::max(pixelHeight, 1)};
    send(Kind::ScreenResized, 0, {m_pixelSize, 0.0f});
}

// A pad resting flat reads about (0, 9.8, 0), the push upwards, and comes out as (0, 0, -1), the
// same as kLyingFaceUp.
Vec3 SdlInputSource::fromGamepadAxes(Vec3 reading) {
    // Held flat the pad's up is the phone's out-of-the-screen, and away from the player is
    // the phone's top; SDL reports the push that holds it up, the engine wants gravity.
    return Vec3(-reading.x, reading.z, -reading.y) / SDL_STANDARD_GRAVITY;
}

// Turns about the screen's normal, so z stays as it is. With the device's right side up, gravity
// is (-1, 0, 0) in its own axes; the landscape case makes that (0, -1, 0), down the screen as the
// player sees it.
Vec3 SdlInputSource::toScreenAxes(Vec3 device, int orientation) {
    switch (orientation) {
    case SDL_ORIENTATION_LANDSCAPE: // turned a quarter anticlockwise: its right side up
        return {-device.y, device.x, device.z};
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        return {device.y, -device.x, device.z};
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        return {-device.x, -device.y, device.z};
    default:
        return device;
    }
}

void SdlInputSource::onKey(const SDL_Event& event, bool pressed) {
    if (event.key.repeat) {
        return;
    }
    if (const auto key = keyFor(event.key.keysym.scancode)) {
        send(pressed ? Kind::KeyPressed : Kind::KeyReleased, int(*key));
    }
}

void SdlInputSource::onMouseButton(const SDL_Event& event, bool pressed) {
    const auto button = mouseButtonFor(event.button.button);
    if (!button) {
        return;
    }
    // The position goes out before the button, so that a press counts where it happened even if no
    // motion event came first.
    m_mouse = mousePixels(event.button.x, event.button.y);
    send(Kind::MouseMoved, 0, {m_mouse, 0.0f});
    m_mouseHeld[std::size_t(*button)] = pressed;
    send(pressed ? Kind::MouseButtonPressed : Kind::MouseButtonReleased, *button);
    if (*button == 1) {
        sendEmulatedTilt();
    }
}

void SdlInputSource::onMouseMotion(const SDL_Event& event) {
    m_mouse = mousePixels(event.motion.x, event.motion.y);
    send(Kind::MouseMoved, 0, {m_mouse, 0.0f});
    if (m_mouseHeld[1]) {
        sendEmulatedTilt();
    }
}

void SdlInputSource::onFingerDown(const SDL_Event& event) {
    if (fromMouse(event)) {
        return;
    }
    // A finger takes the first free slot, whose index is its touch number until it lifts. With 0
    // and 1 down and 0 lifted, the next finger becomes 0 again.
    const auto free =
        std::find_if(m_fingers.begin(), m_fingers.end(), [](const Finger& f) { return !f.down; });
    if (free == m_fingers.end()) {
        return; // more fingers than the engine tracks
    }
    *free = {event.tfinger.touchId, event.tfinger.fingerId, true};
    send(Kind::TouchBegan, int(free - m_fingers.begin()),
         {fingerPixels(event.tfinger.x, event.tfinger.y), 0.0f});
}

void SdlInputSource::onFingerMotion(const SDL_Event& event) {
    const int index =
        fromMouse(event) ? -1 : fingerIndex(event.tfinger.touchId, event.tfinger.fingerId);
    if (index >= 0) {
        send(Kind::TouchMoved, index, {fingerPixels(event.tfinger.x, event.tfinger.y), 0.0f});
    }
}

void SdlInputSource::onFingerUp(const SDL_Event& event) {
    const int index =
        fromMouse(event) ? -1 : fingerIndex(event.tfinger.touchId, event.tfinger.fingerId);
    if (index < 0) {
        return;
    }
    // TouchEnded carries no position, so the last one goes out as a move first. The slot is freed
    // after both.
    send(Kind::TouchMoved, index, {fingerPixels(event.tfinger.x, event.tfinger.y), 0.0f});
    send(Kind::TouchEnded, index);
    m_fingers[std::size_t(index)].down = false;
}

void SdlInputSource::onControllerAdded(const SDL_Event& event) {
    // In an added event `which` is a device index; in the removed, button, axis and sensor events
    // it is the instance id that find looks for.
    SDL_GameController* handle = SDL_GameControllerOpen(event.cdevice.which);
    if (!handle) {
        logWarning(std::string("input: cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    if (m_devices->find(id)) {
        SDL_GameControllerClose(handle); // already open; SDL counts each open
        return;
    }
    m_devices->controllers.push_back({handle, id, {}, {}});
    // Pad sensors stay silent until enabled. This only asks for readings; onControllerSensor
    // decides whether they tilt.
    if (SDL_GameControllerHasSensor(handle, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(handle, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
    const char* name = SDL_GameControllerName(handle);
    pushGamepadConnected(id, name ? name : "Gamepad");
}

void SdlInputSource::onControllerRemoved(const SDL_Event& event) {
    Devices::Controller* controller = m_devices->find(event.cdevice.which);
    if (!controller) {
        return;
    }
    SDL_GameControllerClose(controller->handle);
    m_devices->controllers.erase(m_devices->controllers.begin() +
                                 (controller - m_devices->controllers.data()));
    send(Kind::GamepadDisconnected, 0, {}, event.cdevice.which);
    if (m_devices->motionPad == event.cdevice.which) {
        m_devices->motionPad.reset();
        // False when the device's own sensor has taken over since. Otherwise the mouse gets the
        // tilt back, and sendEmulatedTilt replaces the pad's last reading at once. Another pad can
        // still claim the tilt with its next reading.
        if (tiltFromMouse()) {
            send(Kind::TiltFromMouse, 1);
            sendEmulatedTilt();
        }
    }
}

void SdlInputSource::onControllerButton(const SDL_Event& event, bool pressed) {
    if (const auto button = gamepadButtonFor(event.cbutton.button)) {
        send(pressed ? Kind::GamepadButtonPressed : Kind::GamepadButtonReleased, *button, {},
             event.cbutton.which);
    }
}

void SdlInputSource::onControllerAxis(const SDL_Event& event) {
    Devices::Controller* controller = m_devices->find(event.caxis.which);
    if (!controller) {
        return;
    }
    const float value = stickValue(event.caxis.value);
    switch (event.caxis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        controller->leftStick.x = value;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        controller->leftStick.y = -value;
        break; // SDL's +y is down
    case SDL_CONTROLLER_AXIS_RIGHTX:
        controller->rightStick.x = value;
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        controller->rightStick.y = -value;
        break;
    default:
        return;
    }
    const bool left = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
                      event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY;
    send(left ? Kind::GamepadLeftStick : Kind::GamepadRightStick, 0,
         {left ? controller->leftStick : controller->rightStick, 0.0f}, controller->id);
}

void SdlInputSource::onSensor(const SDL_Event& event) {
    // The accelerometer is the one sensor opened here, so the data is read as x, y, z in m/s²
    // without asking which sensor sent it.
    deviceAcceleration({event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]},
                       SDL_GetDisplayOrientation(0));
}

void SdlInputSource::deviceAcceleration(Vec3 push, int orientation) {
    // sensorTakesOver must run while the flag is still false: it asks tiltFromMouse, which would
    // otherwise say no, and TiltFromMouse 0 would not be sent. From the first reading on, the
    // device outranks both pads and mouse.
    if (!m_sensorReporting) {
        sensorTakesOver();
        m_sensorReporting = true;
    }
    // The engine wants gravity, in g.
    send(Kind::Acceleration, 0, toScreenAxes(-push / SDL_STANDARD_GRAVITY, orientation));
}

// The device's own accelerometer, when it has one, is what the player tilts; a gamepad's
// counts only without it.
void SdlInputSource::onControllerSensor(const SDL_Event& event) {
    const SDL_ControllerSensorEvent& reading = event.csensor;
    if (reading.sensor != SDL_SENSOR_ACCEL || m_sensorReporting ||
        !m_devices->find(reading.which)) {
        return;
    }
    // The first pad to report claims the tilt and keeps it against other pads until it is removed,
    // so two pads do not pull against each other.
    if (!m_devices->motionPad) {
        sensorTakesOver();
        m_devices->motionPad = reading.which;
    }
    if (*m_devices->motionPad == reading.which) {
        send(Kind::Acceleration, 0,
             fromGamepadAxes({reading.data[0], reading.data[1], reading.data[2]}));
    }
}

void SdlInputSource::sensorTakesOver() {
    if (tiltFromMouse()) {
        send(Kind::TiltFromMouse, 0);
    }
}

void SdlInputSource::onWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The event's sizes are in window units, and serve as pixels too when the window cannot be
        // found. A high-density display may have 800x600 units and 1600x1200 pixels.
        int pixelWidth = event.window.data1;
        int pixelHeight = event.window.data2;
        if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
            SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
        }
        setWindowSize(event.window.data1, event.window.data2, pixelWidth, pixelHeight);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST:
        loseFocus();
        break;
    default:
        break;
    }
}

// Nothing reports what happens while another window has the input, so whatever was held
// is let go rather than left stuck.
void SdlInputSource::loseFocus() {
    for (std::size_t i = 0; i < m_fingers.size(); ++i) {
        if (m_fingers[i].down) {
            send(Kind::TouchCanceled, int(i));
            m_fingers[i].down = false;
        }
    }
    for (int button = 0; button < kMouseButtonCount; ++button) {
        if (m_mouseHeld[std::size_t(button)]) {
            send(Kind::MouseButtonReleased, button);
        }
    }
    m_mouseHeld.reset();
    // Comes after the reset, so the right button reads as up and a tilt in progress falls back to
    // lying face up.
    sendEmulatedTilt();
}

void SdlInputSource::sendEmulatedTilt() {
    if (!tiltFromMouse()) {
        return;
    }
    if (!m_mouseHeld[1]) {
        send(Kind::Acceleration, 0, kLyingFaceUp);
        return;
    }
    // The offset from the centre runs from -1 to 1 each way, clamped for a pointer outside the
    // window. At the centre there is no lean, and the result is (0, 0, -1), as at rest.
    const Vec2 offset = glm::clamp(m_mouse / m_pixelSize * 2.0f - 1.0f, -1.0f, 1.0f);
    const Vec2 lean = offset * kEmulatedTiltAtEdge;
    // Keeps the vector one g long: a lean of 0.6 leaves 0.8 downwards. The max guards the root
    // where the two leans together exceed 1.
    const float down = std::sqrt(std::max(0.0f, 1.0f - glm::dot(lean, lean)));
    send(Kind::Acceleration, 0, {lean, -down});
}

// SDL's rows count from the top, the engine's from the bottom. In an 800x600 window of 1600x1200
// pixels, (400, 150) becomes (800, 898), the 898 being (600 - 1 - 150) * 2.
Vec2 SdlInputSource::mousePixels(int x, int y) const {
    const Vec2 scale = m_pixelSize / m_windowSize;
    return {float(x) * scale.x, (m_windowSize.y - 1.0f - float(y)) * scale.y};
}

// Fingers come as fractions of the window, so the window size plays no part: (0.25, 0.25) on
// 800x600 pixels is (200, 450).
Vec2 SdlInputSource::fingerPixels(float x, float y) const {
    return {x * m_pixelSize.x, (1.0f - y) * m_pixelSize.y};
}

int SdlInputSource::fingerIndex(std::int64_t touch, std::int64_t finger) const {
    for (std::size_t i = 0; i < m_fingers.size(); ++i) {
        const Finger& f = m_fingers[i];
        // Lifted slots keep their old ids, hence the test of down. The touch device is compared
        // too, because two devices may use the same finger id.
        if (f.down && f.touch == touch && f.finger == finger) {
            return int(i);
        }
    }
    return -1;
}

} // namespace sky
