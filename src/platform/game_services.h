#pragma once

namespace sky {

// The online game-services client.
class GameServices {
public:
    virtual ~GameServices() = default;
};

} // namespace sky
