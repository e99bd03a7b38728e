/*
 * Keeps linked GL programs on disk under the hash of their sources, so a later run can hand the
 * driver its own binary back. Storing fetches the binary from the driver, encodes it as a record
 * and renames a finished file into place. Loading reads the file, checks magic, driver text, hash
 * and length, and then lets the driver decide whether the program links. The driver text is fixed
 * at construction and used in both directions, so a driver that reports a new version misses the
 * old files.
 */
#include "gl/gl_program_cache.h"

#include "gl/gl_api.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace sky {

namespace {

// Compared as eight raw bytes, without a terminator. A change to the record's field order needs a
// different value here, or old files would be parsed under the new layout.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'P', 'R', 'O', 'G', '1'};
// No driver's binary for our few small shaders comes near this; a bigger length is damage.
constexpr std::uint32_t kMaxBinaryBytes = 64u << 20;

// Appends the value's bytes in the machine's own byte order, without padding. take() has to read
// the same types in the same order.
template <class T> void put(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Reads from the front of `in`, shortening it; false when it is too short.
template <class T> bool take(std::span<const std::uint8_t>& in, T& value) {
    if (in.size() < sizeof(T)) {
        return false;
    }
    // Copied rather than read through a cast pointer, because fields after the driver text can be
    // unaligned: a 5-character driver puts the hash at byte 8 + 4 + 5 = 17.
    std::memcpy(&value, in.data(), sizeof(T));
    in = in.subspan(sizeof(T));
    return true;
}

#ifndef __EMSCRIPTEN__
std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null on an error, and a std::string must not be built from null.
    return text ? text : "";
}
#endif

} // namespace

std::vector<std::uint8_t> encodeProgramRecord(std::string_view driver, std::uint64_t hash,
                                              const ProgramBinary& binary) {
    // The fixed fields take 28 bytes, so a 40-character driver and a 1000-byte binary make a
    // 1068-byte record.
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    put(out, std::uint32_t(driver.size()));
    out.insert(out.end(), driver.begin(), driver.end());
    put(out, hash);
    put(out, std::uint32_t(binary.format));
    put(out, std::uint32_t(binary.bytes.size()));
    out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());
    return out;
}

std::optional<ProgramBinary> decodeProgramRecord(std::span<const std::uint8_t> record,
                                                 std::string_view driver, std::uint64_t hash) {
    if (record.size() < sizeof(kMagic) || std::memcmp(record.data(), kMagic, sizeof(kMagic))) {
        return std::nullopt;
    }
    record = record.subspan(sizeof(kMagic));
    std::uint32_t driverLength = 0;
    // The order of these tests matters: the remaining size is checked before memcmp reads that
    // many bytes.
    if (!take(record, driverLength) || driverLength != driver.size() ||
        record.size() < driverLength ||
        std::memcmp(record.data(), driver.data(), driver.size()) != 0) {
        return std::nullopt;
    }
    record = record.subspan(driverLength);
    std::uint64_t storedHash = 0;
    std::uint32_t format = 0;
    std::uint32_t length = 0;
    // The fields are taken left to right, in the order they were encoded. The rest must match the
    // length exactly: for a length of 1000, both 999 and 1001 remaining bytes are refused.
    if (!take(record, storedHash) || storedHash != hash || !take(record, format) ||
        !take(record, length) || length == 0 || length > kMaxBinaryBytes ||
        record.size() != length) {
        return std::nullopt;
    }
    return ProgramBinary{format, {record.begin(), record.end()}};
}

std::uint64_t sourceHash(std::initializer_list<std::string_view> parts) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const std::string_view part : parts) {
        for (const char c : part) {
            mix(std::uint8_t(c));
        }
        mix(0); // "ab"+"c" and "a"+"bc" differ
    }
    return hash;
}

std::unique_ptr<GlProgramCache> GlProgramCache::open(std::filesystem::path folder) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(folder);
    return nullptr; // WebGL keeps no program binaries
#else
    const bool offered =
        epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary");
    GLint formats = 0;
    if (offered) {
        // Asked only where the feature exists, since an unknown enum would raise a GL error. A
        // driver may have the feature and still list no formats.
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    }
    if (formats <= 0) {
        return nullptr;
    }
    std::string driver = glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" +
                         glString(GL_VERSION) + "\n" + glString(GL_SHADING_LANGUAGE_VERSION);
    return std::make_unique<GlProgramCache>(std::move(folder), std::move(driver));
#endif
}

GlProgramCache::GlProgramCache(std::filesystem::path folder, std::string driver)
    : m_folder(std::move(folder)), m_driver(std::move(driver)) {}

std::filesystem::path GlProgramCache::fileFor(std::uint64_t hash) const {
    char name[32];
    // 8 + 16 + 4 characters and the terminator take 29 of the 32 bytes. Hash 255 gives
    // program-00000000000000ff.bin.
    std::snprintf(name, sizeof(name), "program-%016llx.bin", static_cast<unsigned long long>(hash));
    return m_folder / name;
}

unsigned GlProgramCache::load(std::uint64_t hash) const {
    std::ifstream in(fileFor(hash), std::ios::binary);
    if (!in) {
        return 0;
    }
    const std::vector<std::uint8_t> record((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    const std::optional<ProgramBinary> binary = decodeProgramRecord(record, m_driver, hash);
    if (!binary) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, GLenum(binary->format), binary->bytes.data(),
                    GLsizei(binary->bytes.size()));
    GLint linked = GL_FALSE;
    // A well-formed record can still be refused by the driver, so the link status has the last
    // word.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        return program;
    }
    glDeleteProgram(program);
    while (glGetError() != GL_NO_ERROR) {
        // A refused binary leaves an error behind; later checks must not see it as theirs.
    }
    return 0;
}

void GlProgramCache::store(std::uint64_t hash, unsigned program) const {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    ProgramBinary binary;
    binary.bytes.resize(std::size_t(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    if (written <= 0) {
        return;
    }
    // decodeProgramRecord wants an exact length, so unused room at the end is cut off.
    binary.bytes.resize(std::size_t(written));
    binary.format = format;
    const std::vector<std::uint8_t> record = encodeProgramRecord(m_driver, hash, binary);

    // Written beside and renamed over, so a start that is cut short leaves no half a file.
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    const std::filesystem::path file = fileFor(hash);
    std::filesystem::path partial = file;
    // The process id keeps two running copies from writing the same partial file.
    partial += "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
        // An earlier failure to open or write stays in the stream's state, so this one test covers
        // them too.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(partial, error);
            return;
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
    }
}

} // namespace sky
