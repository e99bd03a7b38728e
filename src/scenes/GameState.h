#pragma once

namespace skylorn {

// Puts the game's process-wide state (DataHolder and the round's score) back as the process
// starts with it, for a fresh game in the same process.
void ResetGameState();

} // namespace skylorn
