#pragma once

namespace sky {

class InputSource;

// Per-frame input state (keys, mouse, touches, gamepads, accelerometer, named axes).
class Input {
public:
    void setSource(InputSource* source) { m_source = source; }
    void beginFrame(float unscaledDeltaTime);

private:
    InputSource* m_source = nullptr;
};

} // namespace sky
