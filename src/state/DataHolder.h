#pragma once

namespace skylorn {

// Process-wide game state shared by both scenes; filled in by the arena issue.
class DataHolder {
public:
    static inline bool GamePaused = false;
};

} // namespace skylorn
