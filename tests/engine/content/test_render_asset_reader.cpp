/*
 * Checks how JSON descriptions become meshes, textures and materials, and how a bad one ends the
 * process. The fixture fills a temporary content folder with good and bad files. Its mesh() and
 * texture() helpers call the reader with a JsonFields whose label says where the value stood, and
 * that label opens the error line. Good input is judged by its sizes and by whether two requests
 * return the same pointer; bad input must exit with code 3 and one line of content error.
 */
#include "engine/content/render_asset_reader.h"

#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = sky::JsonFields::Json;

fs::path assetPath(const std::string& relative) {
    // The environment variable wins over the folder fixed at build time, so the same binary can
    // run against another copy of the assets.
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return fs::path(dir ? dir : SKYLORN_ASSET_DIR) / relative;
}

// A PNG that claims `width` × 1 pixels: the signature and a header chunk, no pixels.
std::string pngClaiming(std::uint32_t width) {
    // This literal holds no zero byte, so it can be assigned as an ordinary C string.
    std::string png = "\x89PNG\r\n\x1a\n";
    // Appends a number with its highest byte first, as PNG stores them: 100000 is 0x000186A0 and
    // becomes 00 01 86 A0.
    const auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += char((v >> shift) & 0xff);
        }
    };
    // The length of the header's data: 4 bytes of width, 4 of height and the 5 below make 13.
    be32(13);
    png += "IHDR";
    be32(width);
    be32(1);
    // The length is passed because the bytes include zeros; without it the string would end after
    // the second byte.
    png += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    be32(0);                                       // the check sum, which the decoder skips
    return png;
}

// A content folder with one real texture, one that is not a PNG, one too large to be
// real, and links that lead out of the folder.
class RenderAssetReaderTest : public ::testing::Test {
protected:
    // By the time this body runs the reader has been built on a folder that is not there yet, so
    // files must be looked up when they are asked for.
    RenderAssetReaderTest() {
        fs::create_directories(root / "textures");
        fs::copy_file(assetPath("textures/flat_Bump.png"), root / "textures" / "flat.png");
        std::ofstream(root / "textures" / "text.png") << "not an image";
        // Binary mode keeps the line breaks in the PNG signature as they are on platforms that
        // translate them.
        std::ofstream(root / "textures" / "huge.png", std::ios::binary) << pngClaiming(100000);
        std::ofstream(m_temp.path() / "secret.png") << "outside";
        // The link lies inside the content folder while its target lies beside it, so the path
        // looks right until the link is followed.
        fs::create_symlink(m_temp.path() / "secret.png", root / "textures" / "link.png");
    }

    std::shared_ptr<const sky::Mesh> mesh(const std::string& json) {
        const Json value = Json::parse(json);
        // The text given here is what the expected messages start with, followed by a colon and
        // the fault.
        sky::JsonFields fields(value, "template file \"bots.json\", mesh");
        return reader.mesh(fields);
    }
    std::shared_ptr<const sky::Texture> texture(const std::string& path) {
        // The path is handed over directly, so the empty object only serves to carry the label for
        // error messages.
        const Json value = Json::object();
        const sky::JsonFields at(value, "template file \"bots.json\", object \"bot\"");
        return reader.texture(path, at);
    }

    // The order matters: root is made from this folder's path, and the reader from root.
    skytest::TempFolder m_temp;
    const fs::path root = m_temp.path() / "assets";
    sky::RenderAssetReader reader{root};
};

TEST_F(RenderAssetReaderTest, ATextureIsDecodedWhenLoadedAndSharedByPath) {
    const std::shared_ptr<const sky::Texture> flat = texture("textures/flat.png");
    EXPECT_GT(flat->width(), 0);
    // Four bytes a pixel.
    EXPECT_EQ(flat->pixels().size(), std::size_t(flat->width()) * std::size_t(flat->height()) * 4);
    EXPECT_EQ(texture("textures/flat.png"), flat);
}

// A headless run draws nothing: its textures are checked as they are read, but keep only
// what the game asks of them, their sizes and whether their normals are flat.
TEST_F(RenderAssetReaderTest, AReaderForARunThatDrawsNothingKeepsNoPixels) {
    // The second argument turns the keeping of pixels off. This reader is separate from the
    // fixture's, which supplies the full texture to compare with.
    sky::RenderAssetReader drawless{root, false};
    const Json value = Json::object();
    const sky::JsonFields at(value, "template file \"bots.json\", object \"bot\"");
    const std::shared_ptr<const sky::Texture> kept = texture("textures/flat.png");
    const std::shared_ptr<const sky::Texture> sized = drawless.texture("textures/flat.png", at);
    EXPECT_TRUE(sized->pixels().empty());
    EXPECT_EQ(sized->width(), kept->width());
    EXPECT_EQ(sized->height(), kept->height());
    EXPECT_TRUE(sized->flatNormals());
    // Dropping the pixels must not drop the check: a file that is not an image still stops the
    // run.
    EXPECT_EXIT(drawless.texture("textures/text.png", at), ::testing::ExitedWithCode(3),
                "texture \".*text.png\" cannot be read: ");
}

// Sprites clamp so their edges do not sample the opposite edge; the same file may also be
// used repeating, as a tiled floor does.
TEST_F(RenderAssetReaderTest, ATextureClampsOnlyWhenItsValueSaysSo) {
    const Json value = Json::parse(R"({
        "plain": "textures/flat.png",
        "clamped": { "file": "textures/flat.png", "wrap": "Clamp" },
        "repeated": { "file": "textures/flat.png", "wrap": "Repeat" },
        "material": { "shader": "Customizado/BG_Unlit_texture_color",
                      "textures": { "_MainTex": { "file": "textures/flat.png", "wrap": "Clamp",
                                                  "scale": [2, 2] } } } })");
    sky::JsonFields at(value, "template file \"bots.json\", object \"bot\"");
    const auto plain = reader.texture(value["plain"], at, "plain");
    const auto clamped = reader.texture(value["clamped"], at, "clamped");
    EXPECT_EQ(plain->wrap(), sky::TextureWrap::Repeat);
    EXPECT_EQ(clamped->wrap(), sky::TextureWrap::Clamp);
    // A bare path and an object asking for Repeat describe the same texture, so they give one
    // pointer.
    EXPECT_EQ(reader.texture(value["repeated"], at, "repeated"), plain);
    EXPECT_EQ(reader.texture(value["clamped"], at, "clamped"), clamped) << "shared when alike";
    sky::JsonFields material(value["material"], "material");
    // The scale belongs to the material's use of the texture, so it does not split the sharing:
    // the texture is the very one loaded as "clamped".
    EXPECT_EQ(reader.material(material)->getTexture("_MainTex"), clamped);
}

TEST_F(RenderAssetReaderTest, ATextureWrapThatIsNoneOfTheNamesStops) {
    const Json value = Json::parse(R"({ "file": "textures/flat.png", "wrap": "Mirror" })");
    const Json none = Json::object();
    const sky::JsonFields at(none, "template file \"bots.json\", object \"bot\"");
    // The third argument names the field and appears in the message after the object, as ",
    // texture:".
    EXPECT_EXIT(reader.texture(value, at, "texture"), ::testing::ExitedWithCode(3),
                "^skylorn: content error: template file \"bots.json\", object \"bot\", "
                "texture: \"wrap\" is \"Mirror\", not one of Repeat, Clamp\n$");
}

TEST_F(RenderAssetReaderTest, MeshDivisionsUpToTheLimitAreBuilt) {
    // A plane cut into n parts has n + 1 vertices along each side, so 128 gives 129 × 129 = 16641.
    // 128 is still accepted; the cases below show 129 refused.
    EXPECT_EQ(mesh(R"({ "kind": "plane", "subdivisions": 128 })")->vertexCount(), 129u * 129u);
    EXPECT_GT(mesh(R"({ "kind": "sphere", "segments": 128, "rings": 128 })")->vertexCount(), 0u);
}

// One broken mesh or texture. Exactly one of the two inputs is set, and the message is a regular
// expression.
struct BrokenAsset {
    const char* name;
    const char* mesh;    // a mesh object, or null for a texture path
    const char* texture; // the path, when no mesh
    const char* message;
};

class BrokenRenderAsset : public RenderAssetReaderTest,
                          public ::testing::WithParamInterface<BrokenAsset> {};

TEST_P(BrokenRenderAsset, IsOneLineOfContentErrorNamingTheFile) {
    const BrokenAsset& c = GetParam();
    // The common start of each message. Together with the \n$ added below it makes the error the
    // whole output, not just a part of it.
    const std::string where = "^skylorn: content error: template file \"bots.json\", ";
    if (c.mesh) {
        EXPECT_EXIT(mesh(c.mesh), ::testing::ExitedWithCode(3),
                    where + "mesh: " + c.message + "\n$");
    } else {
        EXPECT_EXIT(texture(c.texture), ::testing::ExitedWithCode(3),
                    where + "object \"bot\": " + c.message + "\n$");
    }
}

// 4294967299 is 2^32 + 3 and would become 3 if cut to 32 bits, well under the limit, so the range
// has to be checked before the number is narrowed. It therefore gets a different message from
// counts that fit but exceed 128. huge.png claims 100000 × 1 pixels and holds none, so its size
// must be refused from the header alone. Messages that end in .* leave room for the content
// folder's path, which changes from run to run.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRenderAsset,
    ::testing::Values(
        BrokenAsset{"CylinderOfTwoBillionSegments",
                    R"({ "kind": "cylinder", "segments": 2000000000 })", nullptr,
                    "\"segments\" is 2000000000, more than 128"},
        BrokenAsset{"SphereRings", R"({ "kind": "sphere", "rings": 129 })", nullptr,
                    "\"rings\" is 129, more than 128"},
        BrokenAsset{"CapsuleRings", R"({ "kind": "capsule", "rings": 100000 })", nullptr,
                    "\"rings\" is 100000, more than 128"},
        BrokenAsset{"RoundedBoxSegments", R"({ "kind": "roundedBox", "segments": 5000 })", nullptr,
                    "\"segments\" is 5000, more than 128"},
        BrokenAsset{"PlaneSubdivisions", R"({ "kind": "plane", "subdivisions": 65536 })", nullptr,
                    "\"subdivisions\" is 65536, more than 128"},
        BrokenAsset{"CountPastAWholeNumber", R"({ "kind": "cone", "segments": 4294967299 })",
                    nullptr,
                    "\"segments\" must be a whole number from -2147483648 to "
                    "2147483647, not 4294967299"},
        BrokenAsset{"TextureClimbingOut", nullptr, "../../../../etc/passwd",
                    "texture \"../../../../etc/passwd\" lies outside the content folder .*"},
        BrokenAsset{"TextureAtAnAbsolutePath", nullptr, "/etc/passwd",
                    "texture \"/etc/passwd\" lies outside the content folder .*"},
        BrokenAsset{"TextureLinkedFromOutside", nullptr, "textures/link.png",
                    "texture \"textures/link.png\" lies outside the content folder .*"},
        BrokenAsset{"TextureThatIsNotAnImage", nullptr, "textures/text.png",
                    "texture \".*text.png\" cannot be read: .*"},
        BrokenAsset{"TextureTooLarge", nullptr, "textures/huge.png",
                    "texture \".*huge.png\" cannot be read: too large"},
        BrokenAsset{"TextureThatIsAFolder", nullptr, "textures",
                    "texture \"textures\" is not a file in .*"},
        BrokenAsset{"TextureThatIsMissing", nullptr, "textures/none.png",
                    "texture \"textures/none.png\" does not exist in .*"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
