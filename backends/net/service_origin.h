#pragma once

#include <string>

namespace sky {

// The scheme, host and port of a services address, or empty when it is not an http:// or
// https:// address with a host.
std::string serviceOrigin(const std::string& url);

} // namespace sky
