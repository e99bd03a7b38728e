/*
 * Builds the networked game services from the platform options, or returns null when the address
 * has no usable origin.
 */
#include "net/user_network_services.h"

#include "core/log.h"
#include "net/httplib_transport.h"
#include "net/network_game_services.h"
#include "net/service_origin.h"
#include "platform/platform.h"
#include "platform/service_catalog.h"

namespace sky {

std::unique_ptr<GameServices> openNetworkServices(const PlatformOptions& options,
                                                  KeyValueStore& store,
                                                  const std::string& playerName) {
    // A missing address becomes an empty one, which serviceOrigin() refuses, so both cases end in
    // the same error.
    const std::string origin = serviceOrigin(options.servicesUrl.value_or(std::string()));
    if (origin.empty()) {
        logError("the game services address must be http:// or https:// and a host");
        return nullptr;
    }
    NetworkGameServicesOptions network;
    network.url = origin;
    network.playerName = playerName;
    network.acceptSignInAtOnce = options.headless;
    // The options hold their own copy of the origin, so moving them away leaves `origin` intact
    // for the transport.
    return std::make_unique<NetworkGameServices>(
        std::move(network), ServiceCatalog::load(serviceCatalogFile(resolveAssetDir(options))),
        store, std::make_unique<HttplibTransport>(origin));
}

} // namespace sky
