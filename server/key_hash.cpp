/*
 * Makes lowercase hex text from either a SHA-256 digest or fresh random bytes, both through
 * OpenSSL and the shared Hex helper. A failure in OpenSSL throws, so no caller receives text made
 * from an unfilled buffer.
 */
#include "key_hash.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace skylorn::services {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t count) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half goes first, so 0xA7 becomes "a7".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

} // namespace

std::string KeyHash(std::string_view deviceKey) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(deviceKey.data(), deviceKey.size(), digest, &length, EVP_sha256(), nullptr) !=
        1) {
        throw std::runtime_error("SHA-256 is not available");
    }
    // Only the bytes OpenSSL reports are used: 32 for SHA-256, hence 64 characters.
    return Hex(digest, length);
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    if (RAND_bytes(random.data(), int(bytes)) != 1) {
        throw std::runtime_error("the system's random generator failed");
    }
    return Hex(random.data(), bytes);
}

} // namespace skylorn::services
