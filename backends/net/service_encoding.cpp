/*
 * Produces lower-case hex text from bytes, either from a SHA-256 digest or from OpenSSL's random
 * generator. A failure inside OpenSSL comes back as an empty string, so callers have to test for
 * that before they use the text.
 */
#include "net/service_encoding.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>

namespace sky {

namespace {

std::string hex(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high four bits come first, so 0x3f becomes "3f" and each byte gives exactly two
        // digits.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xf];
    }
    return text;
}

} // namespace

std::string sha256Hex(std::initializer_list<std::span<const std::uint8_t>> parts) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    // `done` carries the first failure to the end: once it is false the short circuits skip the
    // later calls, which also keeps a null context from being used.
    bool done = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
    for (const std::span<const std::uint8_t> part : parts) {
        done = done && EVP_DigestUpdate(context.get(), part.data(), part.size()) == 1;
    }
    done = done && EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1;
    return done ? hex(digest) : std::string();
}

std::string randomHex(std::size_t bytes) {
    std::vector<std::uint8_t> random(bytes);
    if (RAND_bytes(random.data(), int(random.size())) != 1) {
        return {};
    }
    return hex(random);
}

} // namespace sky
