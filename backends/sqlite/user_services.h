#pragma once

#include <memory>
#include <string>

namespace sky {

class GameServices;
struct PlatformOptions;

// The player's game services on this machine: services.db in options.servicesDir, else
// beside the store (options.dataDir, else the default data folder). A headless run with
// neither folder keeps the account in memory, as it does the store. Headless runs sign in at
// once; a window run asks the player on the game's own screen.
std::unique_ptr<GameServices> openUserServices(const PlatformOptions& options);

// Whom the sign-in screen offers: the system's name for the user running the game.
std::string systemUserName();

} // namespace sky
