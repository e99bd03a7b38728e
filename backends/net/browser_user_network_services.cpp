/*
 * Leaves the browser build without online services: the factory ignores its arguments, prints one
 * line to stderr and returns null.
 */
#include "net/user_network_services.h"

#include "platform/game_services.h"

#include <cstdio>

namespace sky {

std::unique_ptr<GameServices> openNetworkServices(const PlatformOptions&, KeyValueStore&,
                                                  const std::string&) {
    std::fputs("skylorn: the browser build has no online game services yet; the local account "
               "keeps the scores\n",
               stderr);
    return nullptr;
}

} // namespace sky
