#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// A linked program in the driver's own binary form, as kept in a cache file.
struct ProgramBinary {
    unsigned format = 0;
    std::vector<std::uint8_t> bytes;
};

// The cache file: the driver it came from and the hash of the sources it was built from
// travel with the binary, so a file from another driver or other sources is never used.
std::vector<std::uint8_t> encodeProgramRecord(std::string_view driver, std::uint64_t sourceHash,
                                              const ProgramBinary& binary);
std::optional<ProgramBinary> decodeProgramRecord(std::span<const std::uint8_t> record,
                                                 std::string_view driver, std::uint64_t sourceHash);

// FNV-1a, the same in every build: a cache file's name and its check against the sources.
std::uint64_t sourceHash(std::initializer_list<std::string_view> parts);

// Linked GL programs kept between runs, where the driver can hand them out, so that a later
// start links from a binary instead of compiling GLSL. Any mismatch or failed load falls back
// to compiling; the cache is never more than a shortcut, so failing to write it goes unsaid.
class GlProgramCache {
public:
    // Null when the driver offers no binary format. Needs a current GL context.
    static std::unique_ptr<GlProgramCache> open(std::filesystem::path folder);
    GlProgramCache(std::filesystem::path folder, std::string driver);

    // A linked program for the sources with this hash; 0 when the cache has none that this
    // driver takes.
    unsigned load(std::uint64_t hash) const;
    // Keeps a program linked with the retrievable hint, under its sources' hash.
    void store(std::uint64_t hash, unsigned program) const;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path fileFor(std::uint64_t hash) const;

    std::filesystem::path m_folder;
    std::string m_driver; // vendor, renderer and version, one per line
};

} // namespace sky
