/*
 * Checks how linked shader programs are kept on disk and taken back. The record tests need no GL:
 * a record wraps a program binary with the driver's name and a hash of the sources, and decoding
 * gives the binary back only when both match and the bytes are whole. The cache tests build
 * shaders through one shared cache in a hidden window, where the first build compiles and stores
 * its program and a later one with the same sources loads it.
 */
#include "gl/gl_program_cache.h"

#include "gl/gl_shader.h"
#include "support/hidden_gl_window.h"
#include "support/temp_folder.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const sky::ProgramBinary kBinary{0x8740, {1, 2, 3, 4, 5}};

TEST(ProgramRecord, ComesBackOnlyForTheSameDriverAndSources) {
    const Bytes record = sky::encodeProgramRecord("Mesa\nllvmpipe\n4.5", 42, kBinary);
    const auto back = sky::decodeProgramRecord(record, "Mesa\nllvmpipe\n4.5", 42);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, kBinary.format);
    EXPECT_EQ(back->bytes, kBinary.bytes);
    EXPECT_FALSE(sky::decodeProgramRecord(record, "Mesa\nllvmpipe\n4.6", 42)) << "driver updated";
    // The name given is a prefix of the stored one, so comparing only as many characters as it has
    // would wrongly match.
    EXPECT_FALSE(sky::decodeProgramRecord(record, "Mesa\nllvmpipe", 42)) << "a shorter name";
    EXPECT_FALSE(sky::decodeProgramRecord(record, "Mesa\nllvmpipe\n4.5", 43)) << "sources changed";
}

TEST(ProgramRecord, ADamagedFileIsRefused) {
    const Bytes good = sky::encodeProgramRecord("driver", 7, kBinary);
    // Byte 0 belongs to the magic and byte 8 to the length of the driver name, where 0xff claims
    // more bytes than the record holds.
    const struct {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"cut in the header", [](Bytes& b) { b.resize(10); }},
        {"cut in the binary", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the binary", [](Bytes& b) { b.push_back(0); }},
        {"another magic", [](Bytes& b) { b[0] = 'X'; }},
        {"a driver name longer than the file", [](Bytes& b) { b[8] = 0xff; }},
    };
    for (const auto& c : cases) {
        Bytes record = good;
        c.damage(record);
        EXPECT_FALSE(sky::decodeProgramRecord(record, "driver", 7)) << c.name;
    }
}

TEST(SourceHash, DependsOnEveryPartAndWhereItEnds) {
    EXPECT_EQ(sky::sourceHash({"ab", "c"}), sky::sourceHash({"ab", "c"}));
    // Both lists join to "abc", so hashing the joined text alone would not tell them apart.
    EXPECT_NE(sky::sourceHash({"ab", "c"}), sky::sourceHash({"a", "bc"}));
    EXPECT_NE(sky::sourceHash({"ab", "c"}), sky::sourceHash({"ab", "d"}));
}

// Both uniforms feed an output, which keeps them active after linking; an unused one may be
// dropped and would then have no location to look up.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * vec4(a_position, 1.0); }
)";
constexpr const char* kFragment = R"(
uniform vec4 u_colour;
layout(location = 0) out vec4 o_colour;
void main() { o_colour = u_colour; }
)";

// Needs a GL context: the desktop_display test runs this under a virtual X server.
class GlProgramCacheTest : public testing::Test {
protected:
    // The window comes first because the cache asks the current GL context about program binaries.
    // A skip or a failed assertion here keeps the test body from running, so the tests can use the
    // cache without checking it.
    void SetUp() override {
        if (!skytest::WindowTestsRun()) {
            GTEST_SKIP() << "needs a display; run by the desktop_display test";
        }
        window = skytest::OpenHiddenGlWindow();
        ASSERT_NE(window, nullptr);
        cache = sky::GlProgramCache::open(programs());
        if (!cache) {
            GTEST_SKIP() << "this driver hands out no program binaries";
        }
    }

    // Not there yet: the first program stored makes it.
    std::filesystem::path programs() const { return folder.path() / "programs"; }

    // Gives an empty path for no file as well as for several, so one check covers both. Call it
    // only after a program was stored: the iterator throws when the folder does not exist.
    std::filesystem::path onlyFile() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(programs())) {
            files.push_back(entry.path());
        }
        return files.size() == 1 ? files[0] : std::filesystem::path();
    }

    // Members are destroyed in reverse order: the cache goes before the window that holds the GL
    // context, and the folder goes last.
    skytest::TempFolder folder;
    std::unique_ptr<sky::SdlWindow> window;
    std::unique_ptr<sky::GlProgramCache> cache;
};

TEST_F(GlProgramCacheTest, ASecondBuildComesFromTheCacheAndWorksTheSame) {
    EXPECT_EQ(cache->folder(), programs());
    const sky::GlShader compiled("test", kVertex, kFragment, cache.get());
    ASSERT_TRUE(compiled.valid());
    EXPECT_FALSE(compiled.fromCache());
    ASSERT_FALSE(onlyFile().empty()) << "one file for the one program";

    const sky::GlShader loaded("test", kVertex, kFragment, cache.get());
    ASSERT_TRUE(loaded.valid());
    EXPECT_TRUE(loaded.fromCache());
    EXPECT_GE(loaded.uniform("u_colour"), 0);
    EXPECT_GE(loaded.uniform("u_viewProjection"), 0);

    // Only a comment is added, so the program would behave the same; the cache goes by the source
    // text, not by its meaning.
    const sky::GlShader changed("test", kVertex, "\n// changed\n" + std::string(kFragment),
                                cache.get());
    ASSERT_TRUE(changed.valid());
    EXPECT_FALSE(changed.fromCache()) << "other sources are compiled";
}

TEST_F(GlProgramCacheTest, AFileTheDriverRefusesIsCompiledAgainAndReplaced) {
    const sky::GlShader first("test", kVertex, kFragment, cache.get());
    ASSERT_TRUE(first.valid());
    const std::filesystem::path file = onlyFile();
    ASSERT_FALSE(file.empty());
    {
        // The header still matches; the binary inside is garbage of the same length.
        std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
        damaged.seekg(0, std::ios::end);
        const auto size = std::streamoff(damaged.tellg());
        // The binary ends the record, so overwriting the last 64 bytes leaves the header and the
        // length as they were: a file of 1000 bytes changes from 936 to 999. The file must hold at
        // least 64 bytes, and the enclosing block closes the stream so the garbage is written out
        // before the next build reads it.
        damaged.seekp(size - 64);
        const std::string garbage(64, '\x5a');
        damaged.write(garbage.data(), std::streamsize(garbage.size()));
    }
    const sky::GlShader again("test", kVertex, kFragment, cache.get());
    ASSERT_TRUE(again.valid());
    EXPECT_FALSE(again.fromCache());
    // GL keeps an error until it is asked for, so one left by the refused binary would turn up in
    // some later, unrelated check.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the refusal leaves no error behind";
    const sky::GlShader third("test", kVertex, kFragment, cache.get());
    EXPECT_TRUE(third.fromCache()) << "the compiled program replaced the damaged file";
}

} // namespace
