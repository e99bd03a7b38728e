#pragma once

namespace sky {

// Where the engine's input state is read from each frame (SDL events or a test script).
class InputSource {
public:
    virtual ~InputSource() = default;
};

} // namespace sky
