#pragma once

#include <memory>
#include <string>

namespace sky {

class GameServices;
class KeyValueStore;
struct PlatformOptions;

// The game services of an account on the server at options.servicesUrl, its device key and
// its waiting submissions kept in `store`. Headless runs sign in at once; a window run asks
// the player on the game's own screen, offering to sign in as `playerName`. Null, with one
// line on stderr, when the address is not an http:// or https:// one.
std::unique_ptr<GameServices> openNetworkServices(const PlatformOptions& options,
                                                  KeyValueStore& store,
                                                  const std::string& playerName);

} // namespace sky
