/*
 * Checks the pictures in the game's texture folder against a table that pairs each file name with
 * its use. The parameterized test loads each file, settles its size and then picks the pixel
 * checks by that use. Another test goes the opposite way, from the folder to the table, so a
 * picture without a row is noticed. The remaining tests compare pictures with one another: mean
 * colours within a family, and the alpha of the two shot sprites at chosen points. Pixels are read
 * as rows of four-byte texels, red, green, blue, alpha.
 */
#include "platform/render/texture.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// What the game does with a texture decides what it must hold.
enum class Use {
    Sprite,          // drawn as a sprite or particle: transparent all round its border
    Tile,            // repeated over floors, walls and models: seamless both ways
    TileAlongU,      // scrolled or wrapped along u only (robot skins, the track)
    NormalMap,       // "_Bump": seamless, and every texel a unit normal facing out
    NormalMapAlongU, // the robots' "_Bump", which follows their skins' layout
    Backdrop,        // stretched once behind the stage: opaque
    Rounded,         // a card or light whose round sides reach its edges: transparent corners
};

struct GameTexture {
    const char* file;
    Use use;
};

// Lets GoogleTest name the file in a failing case instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const GameTexture& texture) {
    return out << texture.file;
}

// The size is deduced from the rows, so one new row is enough to add a test case. The folder test
// treats this list as complete, so a new picture fails there until it has a row.
constexpr std::array kGameTextures = {
    GameTexture{"joystick_base.png", Use::Sprite},
    GameTexture{"joystick_knob.png", Use::Sprite},
    GameTexture{"particle_dot.png", Use::Sprite},
    GameTexture{"particle_glow.png", Use::Sprite},
    GameTexture{"particle_spark.png", Use::Sprite},
    GameTexture{"particle_dust.png", Use::Sprite},
    GameTexture{"particle_ring.png", Use::Sprite},
    GameTexture{"particle_diamond.png", Use::Sprite},
    GameTexture{"particle_ringed.png", Use::Sprite},
    GameTexture{"shield_rim.png", Use::Sprite},
    GameTexture{"shadow_blob.png", Use::Sprite},
    GameTexture{"icon_core.png", Use::Sprite},
    GameTexture{"icon_shield.png", Use::Sprite},
    GameTexture{"icon_lock.png", Use::Sprite},
    GameTexture{"icon_check.png", Use::Sprite},
    GameTexture{"icon_marker.png", Use::Sprite},
    GameTexture{"icon_lamp.png", Use::Sprite},
    GameTexture{"icon_star.png", Use::Sprite},
    GameTexture{"icon_flag.png", Use::Sprite},
    GameTexture{"icon_character.png", Use::Sprite},
    GameTexture{"menu_card.png", Use::Rounded},
    GameTexture{"menu_light.png", Use::Rounded},
    GameTexture{"menu_meadow.png", Use::Backdrop},
    GameTexture{"menu_sky.png", Use::Backdrop},
    GameTexture{"guide_run.png", Use::Rounded},
    GameTexture{"guide_cores.png", Use::Rounded},
    GameTexture{"guide_shield.png", Use::Rounded},
    GameTexture{"icon_powerup0.png", Use::Sprite},
    GameTexture{"icon_powerup1.png", Use::Sprite},
    GameTexture{"icon_powerup2.png", Use::Sprite},
    GameTexture{"icon_powerup3.png", Use::Sprite},
    GameTexture{"icon_powerup4.png", Use::Sprite},
    GameTexture{"icon_skin0.png", Use::Sprite},
    GameTexture{"icon_skin1.png", Use::Sprite},
    GameTexture{"icon_skin2.png", Use::Sprite},
    GameTexture{"icon_skin3.png", Use::Sprite},
    GameTexture{"icon_skin4.png", Use::Sprite},
    GameTexture{"stage_picture1.png", Use::Sprite},
    GameTexture{"stage_picture2.png", Use::Sprite},
    GameTexture{"stage_picture3.png", Use::Sprite},
    GameTexture{"floor_stage1.png", Use::Tile},
    GameTexture{"floor_stage2.png", Use::Tile},
    GameTexture{"floor_stage3.png", Use::Tile},
    GameTexture{"wall_stage1.png", Use::Tile},
    GameTexture{"wall_stage2.png", Use::Tile},
    GameTexture{"wall_stage3.png", Use::Tile},
    GameTexture{"sky_stage1.png", Use::Backdrop},
    GameTexture{"sky_stage2.png", Use::Backdrop},
    GameTexture{"sky_stage3.png", Use::Backdrop},
    GameTexture{"robot_skin0.png", Use::TileAlongU},
    GameTexture{"robot_skin1.png", Use::TileAlongU},
    GameTexture{"robot_skin2.png", Use::TileAlongU},
    GameTexture{"robot_skin3.png", Use::TileAlongU},
    GameTexture{"robot_skin4.png", Use::TileAlongU},
    GameTexture{"robot_track.png", Use::TileAlongU},
    GameTexture{"character1.png", Use::Tile},
    GameTexture{"character2.png", Use::Tile},
    GameTexture{"character3.png", Use::Tile},
    GameTexture{"character4.png", Use::Tile},
    GameTexture{"character5.png", Use::Tile},
    GameTexture{"character6.png", Use::Tile},
    GameTexture{"character7.png", Use::Tile},
    GameTexture{"character8.png", Use::Tile},
    GameTexture{"character_locked.png", Use::Tile},
    GameTexture{"robot_Bump.png", Use::NormalMapAlongU},
    GameTexture{"robot_track_Bump.png", Use::NormalMap},
    GameTexture{"panels_Bump.png", Use::NormalMap},
    GameTexture{"flat_Bump.png", Use::NormalMap},
};

std::filesystem::path texturesDir() {
    // Only an unset variable falls back to the built-in folder. One that is set but empty still
    // wins, and gives the relative path "textures".
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return std::filesystem::path(dir ? dir : SKYLORN_ASSET_DIR) / "textures";
}

std::shared_ptr<const sky::Texture> load(const std::string& file) {
    return sky::Texture::fromFile(texturesDir() / file);
}

bool isPowerOfTwo(int n) {
    // A power of two has a single bit set, which n - 1 clears: 64 & 63 is 0, while 96 & 95 is 64.
    // The n > 0 test is needed because 0 would pass the bit test as well.
    return n > 0 && (n & (n - 1)) == 0;
}

struct Texel {
    int r, g, b, a;
};

// Does no range check: x must lie in 0..width-1 and y in 0..height-1.
Texel texelAt(const sky::Texture& texture, int x, int y) {
    // In a texture 64 wide, texel (3, 2) starts at (2 * 64 + 3) * 4 = 524. The casts come first so
    // that the product is formed in size_t rather than int.
    const std::size_t i = (std::size_t(y) * std::size_t(texture.width()) + std::size_t(x)) * 4;
    const auto& p = texture.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

// Sums the four channel gaps, alpha included: (10, 20, 30, 255) against (12, 17, 30, 255) gives 2
// + 3 = 5. With byte channels the result runs from 0 to 1020.
int difference(Texel a, Texel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// Mean difference between column `a` and column `b` (or rows, when `alongV`).
double lineDifference(const sky::Texture& texture, int a, int b, bool alongV) {
    // A row is as long as the texture is wide and a column as long as it is high, so the side
    // measured here is the opposite of the one the line numbers run along.
    const int length = alongV ? texture.width() : texture.height();
    double sum = 0.0;
    for (int i = 0; i < length; ++i) {
        sum += alongV ? difference(texelAt(texture, i, a), texelAt(texture, i, b))
                      : difference(texelAt(texture, a, i), texelAt(texture, b, i));
    }
    // Dividing by the length makes the result independent of texture size, so one tolerance serves
    // them all.
    return sum / length;
}

// A texture tiles when the step across its wrap (last line to first) is no bigger a jump than
// most of its steps between neighbouring lines; the odd sharp edge inside does not count.
void expectSeamless(const sky::Texture& texture, bool alongV) {
    // Needs at least two lines, as a single one would leave no step to measure.
    const int lines = alongV ? texture.height() : texture.width();
    std::vector<double> steps;
    // Stops one short of the last line, so the step across the wrap stays out of the figures it is
    // judged against.
    for (int i = 0; i + 1 < lines; ++i) {
        steps.push_back(lineDifference(texture, i, i + 1, alongV));
    }
    std::sort(steps.begin(), steps.end());
    // The 90th percentile of the sorted steps: 64 lines give 63 steps, and 63 * 9 / 10 picks index
    // 56, leaving six steps above it. Taking the largest step instead would let one hard edge
    // inside the picture excuse a visible seam.
    const double usual = steps[steps.size() * 9 / 10];
    // The added 2.0 gives flat pictures some room, since their usual step is 0 and the factor
    // alone would allow nothing. A usual step of 4 allows a wrap step of up to 8.
    EXPECT_LE(lineDifference(texture, lines - 1, 0, alongV), usual * 1.5 + 2.0)
        << (alongV ? "top and bottom" : "left and right") << " edges do not meet";
}

void expectTransparentBorder(const sky::Texture& texture) {
    const int w = texture.width();
    const int h = texture.height();
    int opaque = 0;
    // Runs along the longer side while min() holds the shorter one at its last texel. In a 128 by
    // 64 picture, i = 100 reads column 100 at the top and bottom, and row 63 at the sides. Corners
    // and held texels are counted more than once, so a nonzero total is not an exact number of
    // texels.
    for (int i = 0; i < std::max(w, h); ++i) {
        const std::array<Texel, 4> edge = {
            texelAt(texture, std::min(i, w - 1), 0), texelAt(texture, std::min(i, w - 1), h - 1),
            texelAt(texture, 0, std::min(i, h - 1)), texelAt(texture, w - 1, std::min(i, h - 1))};
        // Any alpha above 0 counts, even a barely visible 1.
        opaque += int(std::count_if(edge.begin(), edge.end(), [](Texel t) { return t.a > 0; }));
    }
    EXPECT_EQ(opaque, 0) << "border texels that are not fully transparent";
}

void expectTransparentCorners(const sky::Texture& texture) {
    // These are the last valid indices, not the sizes that w and h stand for in the border check.
    const int w = texture.width() - 1;
    const int h = texture.height() - 1;
    for (const Texel corner : {texelAt(texture, 0, 0), texelAt(texture, w, 0),
                               texelAt(texture, 0, h), texelAt(texture, w, h)}) {
        EXPECT_EQ(corner.a, 0) << "a corner that is not fully transparent";
    }
}

void expectUnitNormalsFacingOut(const sky::Texture& texture) {
    int bad = 0;
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            const Texel t = texelAt(texture, x, y);
            // Maps a byte from 0..255 to -1..1: 0 gives -1 and 255 gives 1. No byte gives exactly
            // 0, the nearest being 127 and 128, so the flat normal (128, 128, 255) comes out very
            // slightly longer than 1.
            const double nx = t.r / 127.5 - 1.0;
            const double ny = t.g / 127.5 - 1.0;
            const double nz = t.b / 127.5 - 1.0;
            const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            // The 0.02 absorbs the rounding to bytes, whose steps are about 0.008 apart. The limit
            // on nz falls between blue 165, which gives 0.294 and fails, and 166, which gives
            // 0.302 and passes. Bad texels are counted so that a wrong picture yields one message
            // instead of thousands.
            bad += (std::abs(length - 1.0) > 0.02 || nz < 0.3) ? 1 : 0;
        }
    }
    EXPECT_EQ(bad, 0) << "texels that are not unit normals leaning less than about 70 degrees";
}

void expectOpaque(const sky::Texture& texture) {
    const auto& p = texture.pixels();
    // Starts at the first alpha byte and steps a whole texel at a time, so i / 4 in the message is
    // the texel's index.
    for (std::size_t i = 3; i < p.size(); i += 4) {
        // A fatal assertion leaves only this helper, so the first bad texel is the one reported
        // and the caller's seam checks still run.
        ASSERT_EQ(p[i], 255) << "texel " << i / 4 << " is not opaque";
    }
}

class GameTextures : public testing::TestWithParam<GameTexture> {};

TEST_P(GameTextures, LoadsWithPowerOfTwoSidesAndFitsItsUse) {
    const auto texture = load(GetParam().file);
    // The size checks are fatal because the helpers below index the pixels from width and height.
    ASSERT_TRUE(isPowerOfTwo(texture->width())) << texture->width();
    ASSERT_TRUE(isPowerOfTwo(texture->height())) << texture->height();
    ASSERT_EQ(texture->pixels().size(),
              std::size_t(texture->width()) * std::size_t(texture->height()) * 4);
    // There is no default case, so compilers that warn about unhandled enumerators can point here
    // when Use gains a value.
    switch (GetParam().use) {
    case Use::Sprite:
        expectTransparentBorder(*texture);
        break;
    case Use::Tile:
        expectOpaque(*texture);
        // The flag chooses the direction: false compares columns across the left and right edges,
        // true compares rows across the top and bottom.
        expectSeamless(*texture, false);
        expectSeamless(*texture, true);
        break;
    case Use::TileAlongU:
        expectOpaque(*texture);
        // Top and bottom are left unchecked, since these pictures do not repeat along v and may
        // differ there.
        expectSeamless(*texture, false);
        break;
    case Use::NormalMap:
        expectUnitNormalsFacingOut(*texture);
        expectSeamless(*texture, false);
        expectSeamless(*texture, true);
        break;
    case Use::NormalMapAlongU:
        expectUnitNormalsFacingOut(*texture);
        expectSeamless(*texture, false);
        break;
    case Use::Backdrop:
        expectOpaque(*texture);
        break;
    case Use::Rounded:
        expectTransparentCorners(*texture);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, GameTextures, testing::ValuesIn(kGameTextures),
                         [](const auto& param) {
                             // The stem drops the extension, so "icon_core.png" passes on
                             // "icon_core".
                             return skytest::caseName(
                                 std::filesystem::path(param.param.file).stem().string());
                         });

TEST(GameTextureFolder, HoldsNoPictureTheGameDoesNotName) {
    std::set<std::string> named;
    for (const GameTexture& texture : kGameTextures) {
        named.insert(texture.file);
    }
    // Looks at the folder's direct entries without descending. A subfolder counts as an entry too
    // and fails unless its name is listed; names must match exactly, including case.
    for (const auto& entry : std::filesystem::directory_iterator(texturesDir())) {
        EXPECT_TRUE(named.count(entry.path().filename().string()))
            << entry.path().filename() << " is in the folder but not in the game's list";
    }
}

// Each skin, stage and character must look like itself, not a copy of its neighbour.
std::array<double, 3> meanColour(const sky::Texture& texture) {
    std::array<double, 3> sum{};
    const auto& p = texture.pixels();
    for (std::size_t i = 0; i < p.size(); i += 4) {
        // Alpha is left out, so the colour stored in fully transparent texels weighs as much as
        // that of visible ones.
        for (std::size_t c = 0; c < 3; ++c) {
            sum[c] += p[i + c];
        }
    }
    const double count = double(p.size() / 4);
    return {sum[0] / count, sum[1] / count, sum[2] / count};
}

// The name is used unchanged as the test's name, so it may hold only letters, digits and
// underscores.
struct Family {
    const char* name;
    std::vector<std::string> files;
};

class TextureFamily : public testing::TestWithParam<Family> {};

TEST_P(TextureFamily, MembersDifferInColour) {
    std::vector<std::array<double, 3>> means;
    const std::vector<std::string>& files = GetParam().files;
    for (const std::string& file : files) {
        // The mean is returned by value, so nothing here keeps a reference to the loaded texture.
        means.push_back(meanColour(*load(file)));
    }
    for (std::size_t i = 0; i < means.size(); ++i) {
        // Starting at i + 1 visits each pair once and never compares a file with itself: five
        // files make 10 pairs, eight make 28.
        for (std::size_t j = i + 1; j < means.size(); ++j) {
            const double distance = std::hypot(means[i][0] - means[j][0], means[i][1] - means[j][1],
                                               means[i][2] - means[j][2]);
            // The distance is a straight line through red, green and blue on the 0..255 scale.
            // Means 7 apart in every channel are 12.1 apart and pass; 6 apart in every channel
            // gives 10.4 and fails.
            EXPECT_GT(distance, 12.0) << files[i] << " and " << files[j];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, TextureFamily,
    testing::Values(
        Family{"RobotSkins",
               {"robot_skin0.png", "robot_skin1.png", "robot_skin2.png", "robot_skin3.png",
                "robot_skin4.png"}},
        Family{"StageFloors", {"floor_stage1.png", "floor_stage2.png", "floor_stage3.png"}},
        Family{"StageWalls", {"wall_stage1.png", "wall_stage2.png", "wall_stage3.png"}},
        Family{"StageSkies", {"sky_stage1.png", "sky_stage2.png", "sky_stage3.png"}},
        Family{"StagePictures", {"stage_picture1.png", "stage_picture2.png", "stage_picture3.png"}},
        Family{"SkinIcons",
               {"icon_skin0.png", "icon_skin1.png", "icon_skin2.png", "icon_skin3.png",
                "icon_skin4.png"}},
        Family{"Characters",
               {"character1.png", "character2.png", "character3.png", "character4.png",
                "character5.png", "character6.png", "character7.png", "character8.png"}}),
    [](const auto& param) { return std::string(param.param.name); });

// The two shots' outlines, for players who cannot tell their colours apart: where one is
// solid the other is clear. Points are centred, -1..1 across the picture.
TEST(ShotOutlines, DifferWhereColourAloneWouldTellThem) {
    // Both shapes are sampled at the same three points. The point at 0.57, 0.57 lies about 0.81
    // from the centre, farther out than the one at 0.61, 0, which is why the two shapes swap solid
    // and clear between them.
    const struct {
        const char* file;
        float x;
        float y;
        bool solid;
    } cases[] = {
        {"particle_diamond.png", 0.0f, 0.0f, true},
        {"particle_diamond.png", 0.61f, 0.0f, true},   // towards a point
        {"particle_diamond.png", 0.57f, 0.57f, false}, // off its sides
        {"particle_ringed.png", 0.0f, 0.0f, true},
        {"particle_ringed.png", 0.61f, 0.0f, false}, // the gap before the ring
        {"particle_ringed.png", 0.57f, 0.57f, true}, // on the ring
    };
    for (const auto& c : cases) {
        const auto texture = load(c.file);
        // In a picture 64 wide, 0 falls on column 32 and 0.61 on int(51.52) = 51. A coordinate
        // must stay below 1, which would give a column equal to the width.
        const int column = int((c.x + 1.0f) * 0.5f * float(texture->width()));
        const int row = int((c.y + 1.0f) * 0.5f * float(texture->height()));
        const std::uint8_t alpha =
            texture->pixels()
                [(std::size_t(row) * std::size_t(texture->width()) + std::size_t(column)) * 4 + 3];
        // Alpha from 40 to 200 fails either way, so a sample point must sit well clear of a soft
        // edge.
        if (c.solid) {
            EXPECT_GT(alpha, 200) << c.file << " at " << c.x << "," << c.y;
        } else {
            EXPECT_LT(alpha, 40) << c.file << " at " << c.x << "," << c.y;
        }
    }
}

} // namespace
