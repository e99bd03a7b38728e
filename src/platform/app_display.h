#pragma once

namespace sky {

// The window or screen the game runs on, and the app around it.
class AppDisplay {
public:
    virtual ~AppDisplay() = default;
    virtual double realTime() const = 0; // seconds since start, wall clock
};

} // namespace sky
