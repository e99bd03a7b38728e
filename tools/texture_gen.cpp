// Paints every texture of the game from shapes, gradients and tileable noise, and writes them
// as PNG into assets/textures/. Deterministic: the same build writes the same files.
// Usage: texture_gen OUTPUT_DIR
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// Colours are in sRGB, as the PNGs store them; alpha is straight, not premultiplied.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f,
            float(rgb & 0xff) / 255.0f, alpha};
}

Rgba grey(float level, float alpha = 1.0f) {
    return {level, level, level, alpha};
}

Rgba mix(Rgba from, Rgba to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

Rgba shade(Rgba c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

Rgba withAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Straight-alpha "over": `top` painted onto `bottom`.
Rgba over(Rgba bottom, Rgba top) {
    const float a = top.a + bottom.a * (1.0f - top.a);
    if (a <= 0.0f) {
        return {top.r, top.g, top.b, 0.0f};
    }
    const auto channel = [&](float t, float b) {
        return (t * top.a + b * bottom.a * (1.0f - top.a)) / a;
    };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

float clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

float smooth(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float fract(float x) {
    return x - std::floor(x);
}

// 1 inside a shape given by its signed distance (negative inside), fading over `soft`.
float inside(float distance, float soft) {
    return 1.0f - smooth(-soft, soft, distance);
}

// 1 where `x` lies in [from, to], with soft edges.
float band(float x, float from, float to, float soft) {
    return smooth(from - soft, from + soft, x) * (1.0f - smooth(to - soft, to + soft, x));
}

// Signed distance to a box of half size (hw, hh) with rounded corners, centred on 0.
float roundedBox(float x, float y, float hw, float hh, float radius) {
    const float qx = std::abs(x) - hw + radius;
    const float qy = std::abs(y) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// The intersection of two shapes given by signed distances, its corners rounded by `radius`.
float roundedIntersection(float a, float b, float radius) {
    const float qa = a + radius;
    const float qb = b + radius;
    return std::hypot(std::max(qa, 0.0f), std::max(qb, 0.0f)) + std::min(std::max(qa, qb), 0.0f) -
           radius;
}

// Signed distance to a round-ended stroke from a to b of half thickness `r`.
float stroke(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax;
    const float py = y - ay;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t) - r;
}

struct Point {
    float x;
    float y;
};

// Signed distance to a simple polygon: the nearest edge, negative inside (even-odd rule).
float polygon(float x, float y, const std::vector<Point>& corners) {
    float nearest = 1e9f;
    bool in = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point a = corners[j];
        const Point b = corners[i];
        nearest = std::min(nearest, stroke(x, y, a.x, a.y, b.x, b.y, 0.0f));
        if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) {
            in = !in;
        }
    }
    return in ? -nearest : nearest;
}

// A five-pointed star of outer radius `outer`, a point upwards.
std::vector<Point> starCorners(float outer, float innerShare) {
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : outer * innerShare;
        const float angle = kPi / 2.0f + float(i) * kPi / 5.0f;
        corners.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return corners;
}

// ---- Tileable noise ----------------------------------------------------------------------------

float hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffffu) / float(0xffffff);
}

int wrapIndex(int i, int count) {
    return ((i % count) + count) % count;
}

// Value noise in 0..1 that repeats once across the unit square, `cells` lattice cells a side.
float valueNoise(float u, float v, int cells, std::uint32_t seed) {
    const float x = u * float(cells);
    const float y = v * float(cells);
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const float fx = smooth(0.0f, 1.0f, x - float(ix));
    const float fy = smooth(0.0f, 1.0f, y - float(iy));
    const auto at = [&](int dx, int dy) {
        return hash(wrapIndex(ix + dx, cells), wrapIndex(iy + dy, cells), seed);
    };
    const float bottom = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
    const float top = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return bottom + (top - bottom) * fy;
}

// Octaves of value noise, still tileable, in about 0..1.
float fbm(float u, float v, int cells, int octaves, std::uint32_t seed) {
    float sum = 0.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(u, v, cells, seed + std::uint32_t(i) * 101u) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

// ---- Grids --------------------------------------------------------------------------------------

// Where a point falls in a grid of columns × rows over the unit square: the cell's indices and
// the point's position in it, -0.5..0.5 on both axes.
struct Cell {
    int column = 0;
    int row = 0;
    float x = 0.0f;
    float y = 0.0f;
};

Cell cellOf(float u, float v, int columns, int rows, float rowShift = 0.0f) {
    Cell cell;
    const float gy = v * float(rows);
    cell.row = int(std::floor(gy));
    const float gx = u * float(columns) + (cell.row % 2 != 0 ? rowShift : 0.0f);
    cell.column = wrapIndex(int(std::floor(gx)), columns);
    cell.row = wrapIndex(cell.row, rows);
    cell.x = fract(gx) - 0.5f;
    cell.y = fract(gy) - 0.5f;
    return cell;
}

// A light from the top left on a raised shape: +1 on the lit rim, -1 on the far rim, 0 in the
// middle, for a shape of signed distance `distance` and bevel width `width`.
float bevel(float x, float y, float distance, float width) {
    const float rim = smooth(-width, 0.0f, distance);
    const float length = std::max(std::hypot(x, y), 1e-4f);
    return rim * (y - x) / length * 0.7071f;
}

// ---- Images -------------------------------------------------------------------------------------

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // top row first
    bool dithered = false;    // smooth gradients get a faint fixed dither against banding
};

// Fields are sampled in texture coordinates: u to the right, v up (v = 0 is the bottom row,
// as the GPU reads it).
using ColourField = std::function<Rgba(float u, float v)>;
using HeightField = std::function<float(float u, float v)>;

constexpr int kSubsamples = 4; // a side, for antialiased edges

template <typename Sampler>
void forEachSubsample(int x, int y, int width, int height, Sampler sample) {
    for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
            const float u = (float(x) + (float(sx) + 0.5f) / kSubsamples) / float(width);
            const float v = 1.0f - (float(y) + (float(sy) + 0.5f) / kSubsamples) / float(height);
            sample(u, v);
        }
    }
}

Image paint(int width, int height, const ColourField& field) {
    Image image{width, height, std::vector<Rgba>(std::size_t(width) * std::size_t(height))};
    constexpr float kCount = kSubsamples * kSubsamples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Colours are weighted by alpha so transparent samples lend no colour to edges.
            Rgba weighted{0.0f, 0.0f, 0.0f, 0.0f};
            Rgba plain{0.0f, 0.0f, 0.0f, 0.0f};
            forEachSubsample(x, y, width, height, [&](float u, float v) {
                const Rgba c = field(u, v);
                weighted.r += c.r * c.a;
                weighted.g += c.g * c.a;
                weighted.b += c.b * c.a;
                weighted.a += c.a;
                plain.r += c.r;
                plain.g += c.g;
                plain.b += c.b;
            });
            Rgba& out = image.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (weighted.a > 1e-5f) {
                out = {weighted.r / weighted.a, weighted.g / weighted.a, weighted.b / weighted.a,
                       weighted.a / kCount};
            } else {
                out = {plain.r / kCount, plain.g / kCount, plain.b / kCount, 0.0f};
            }
        }
    }
    return image;
}

// A tangent-space normal map (x along u, y along v, z out of the surface) from a height field
// in 0..1; `strength` scales its slopes, which are measured in height per texture width.
Image normalMap(int width, int height, const HeightField& field, float strength) {
    std::vector<float> heights(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            forEachSubsample(x, y, width, height, [&](float u, float v) { sum += field(u, v); });
            heights[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                sum / float(kSubsamples * kSubsamples);
        }
    }
    const auto at = [&](int x, int y) {
        return heights[std::size_t(wrapIndex(y, height)) * std::size_t(width) +
                       std::size_t(wrapIndex(x, width))];
    };
    Image image{width, height, std::vector<Rgba>(heights.size())};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dhdu = (at(x + 1, y) - at(x - 1, y)) * float(width) * 0.5f;
            const float dhdv =
                (at(x, y - 1) - at(x, y + 1)) * float(height) * 0.5f; // rows run down
            const float nx = -dhdu * strength;
            const float ny = -dhdv * strength;
            const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
            image.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = {
                nx / length * 0.5f + 0.5f, ny / length * 0.5f + 0.5f, 0.5f / length + 0.5f, 1.0f};
        }
    }
    return image;
}

bool isPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

std::uint8_t toByte(float x, float dither) {
    return std::uint8_t(std::clamp(std::lround(x * 255.0f + dither), 0l, 255l));
}

// Opaque images are written without alpha, which keeps the files small.
bool writePng(const Image& image, const std::filesystem::path& file) {
    if (!isPowerOfTwo(image.width) || !isPowerOfTwo(image.height)) {
        std::fprintf(stderr, "texture_gen: %s is not a power of two in size\n", file.c_str());
        return false;
    }
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(),
                                    [](const Rgba& c) { return c.a >= 1.0f - 0.5f / 255.0f; });
    const int channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() * std::size_t(channels));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const float dither = image.dithered ? (hash(int(i), 7, 99u) - 0.5f) * 0.6f : 0.0f;
        const Rgba& c = image.pixels[i];
        bytes.push_back(toByte(c.r, dither));
        bytes.push_back(toByte(c.g, dither));
        bytes.push_back(toByte(c.b, dither));
        if (!opaque) {
            bytes.push_back(toByte(c.a, 0.0f));
        }
    }
    stbi_write_png_compression_level = 9;
    return stbi_write_png(file.c_str(), image.width, image.height, channels, bytes.data(),
                          image.width * channels) != 0;
}

// ---- Round sprites ------------------------------------------------------------------------------

// Distance from the picture's centre, 1 at the middle of each edge.
float radius(float u, float v) {
    return std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
}

// Centred coordinates, -1..1 on both axes.
float centredX(float u) {
    return u * 2.0f - 1.0f;
}

float centredY(float v) {
    return v * 2.0f - 1.0f;
}

const Rgba kOutline = grey(0.12f);

// A pale ring with a dark outer line, so it reads on bright floors and dark skies alike, and
// four small arrows that say "push this way".
Image joystickBase() {
    return paint(256, 256, [](float u, float v) {
        const float r = radius(u, v);
        const float x = centredX(u);
        const float y = centredY(v);
        Rgba c = grey(1.0f, 0.10f + 0.16f * smooth(0.2f, 0.85f, r));
        c = over(c, withAlpha(kOutline, 0.45f * band(r, 0.925f, 0.965f, 0.01f)));
        c = over(c, withAlpha(grey(0.97f), 0.9f * band(r, 0.80f, 0.93f, 0.008f)));
        const float along = std::max(std::abs(x), std::abs(y));
        const float across = std::abs(x) > std::abs(y) ? std::abs(y) : std::abs(x);
        const float arrow =
            (along > 0.56f && along < 0.70f && across < (0.70f - along) * 0.9f) ? 1.0f : 0.0f;
        c = over(c, withAlpha(grey(0.97f), 0.75f * arrow));
        return withAlpha(c, c.a * (1.0f - smooth(0.965f, 0.985f, r)));
    });
}

// A glossy toy button: lit from above, a dark rim, a soft highlight.
Image joystickKnob() {
    return paint(128, 128, [](float u, float v) {
        const float r = radius(u, v);
        const float x = centredX(u);
        const float y = centredY(v);
        Rgba body = mix(grey(0.78f), grey(0.98f), smooth(-0.9f, 0.9f, y));
        const float highlight =
            std::exp(-((x + 0.3f) * (x + 0.3f) + (y - 0.4f) * (y - 0.4f)) * 9.0f);
        body = mix(body, grey(1.0f), 0.8f * highlight);
        Rgba c = withAlpha(body, 0.92f * inside(r - 0.86f, 0.01f));
        c = over(c, withAlpha(kOutline, 0.8f * band(r, 0.86f, 0.95f, 0.01f)));
        return withAlpha(c, c.a * (1.0f - smooth(0.95f, 0.975f, r)));
    });
}

// Particles are white and tinted by their start colour; the alpha carries the shape.
Image particleDot() {
    return paint(64, 64, [](float u, float v) {
        return grey(1.0f, 1.0f - smooth(0.55f, 0.95f, radius(u, v)));
    });
}

Image particleGlow() {
    return paint(128, 128, [](float u, float v) {
        const float r = radius(u, v);
        return grey(1.0f, std::exp(-r * r * 4.5f) * (1.0f - smooth(0.75f, 1.0f, r)));
    });
}

// A hot centre with four long rays and four short ones.
Image particleSpark() {
    return paint(64, 64, [](float u, float v) {
        const float x = centredX(u);
        const float y = centredY(v);
        const float r = radius(u, v);
        const auto ray = [](float along, float across, float width) {
            const float fall = clamp01(1.0f - std::abs(along));
            return std::exp(-(across / width) * (across / width)) * fall * fall;
        };
        const float d1 = (x + y) * 0.7071f;
        const float d2 = (x - y) * 0.7071f;
        const float rays = ray(x, y, 0.06f) + ray(y, x, 0.06f) +
                           0.5f * (ray(d1 * 1.6f, d2, 0.05f) + ray(d2 * 1.6f, d1, 0.05f));
        const float alpha = clamp01(std::exp(-r * r * 25.0f) + rays);
        return grey(1.0f, alpha * (1.0f - smooth(0.85f, 1.0f, r)));
    });
}

// A cotton-ball puff of a few soft lobes roughened by noise, a little darker underneath.
Image particleDust() {
    return paint(128, 128, [](float u, float v) {
        const std::array<std::array<float, 3>, 4> lobes = {{
            {0.0f, -0.05f, 0.55f},
            {-0.32f, -0.15f, 0.38f},
            {0.30f, -0.12f, 0.40f},
            {0.05f, 0.28f, 0.40f},
        }};
        const float x = centredX(u);
        const float y = centredY(v);
        float density = 0.0f;
        for (const auto& lobe : lobes) {
            const float d = std::hypot(x - lobe[0], y - lobe[1]) / lobe[2];
            density = std::max(density, 1.0f - smooth(0.5f, 1.0f, d));
        }
        const float grain = fbm(u, v, 4, 3, 31u);
        const float alpha =
            clamp01(density * (0.55f + 0.7f * grain)) * (1.0f - smooth(0.85f, 1.0f, radius(u, v)));
        return withAlpha(mix(grey(0.78f), grey(1.0f), smooth(-0.8f, 0.6f, y)), alpha * 0.9f);
    });
}

// A shock ring for landings and blasts: a soft band that fades inwards.
Image particleRing() {
    return paint(128, 128, [](float u, float v) {
        const float r = radius(u, v);
        const float ring = std::exp(-((r - 0.80f) / 0.08f) * ((r - 0.80f) / 0.08f));
        const float trail = 0.35f * smooth(0.35f, 0.80f, r) * (1.0f - smooth(0.80f, 0.86f, r));
        return grey(1.0f, clamp01(ring + trail) * (1.0f - smooth(0.94f, 1.0f, r)));
    });
}

// The common shot's outline: a pointed diamond, so it differs from the round homing shot
// and the hexagonal core by shape, not colour alone.
Image particleDiamond() {
    return paint(128, 128, [](float u, float v) {
        const float x = centredX(u);
        const float y = centredY(v);
        const float edge = (std::abs(x) + std::abs(y) - 0.92f) * 0.7071f;
        return grey(1.0f, inside(edge, 0.025f));
    });
}

// The homing shot's outline: a disc inside a ring, a gap of floor between them.
Image particleRinged() {
    return paint(128, 128, [](float u, float v) {
        const float r = radius(u, v);
        const float disc = inside(r - 0.52f, 0.03f);
        const float ring = band(r, 0.70f, 0.90f, 0.03f);
        return grey(1.0f, std::max(disc, ring));
    });
}

// A bubble seen face on: nearly clear in the middle, brightening towards the rim, with a
// crescent of reflected light at the top left.
Image shieldRim() {
    return paint(256, 256, [](float u, float v) {
        const float r = radius(u, v);
        const float x = centredX(u);
        const float y = centredY(v);
        float alpha = 0.06f + 0.85f * std::pow(clamp01(r), 6.0f);
        const float crescent = inside(std::hypot(x + 0.28f, y - 0.30f) - 0.42f, 0.06f) *
                               (1.0f - inside(std::hypot(x + 0.20f, y - 0.22f) - 0.40f, 0.06f));
        alpha = clamp01(alpha + 0.45f * crescent);
        return Rgba{0.88f, 1.0f, 1.0f, alpha * (1.0f - smooth(0.95f, 0.99f, r))};
    });
}

// The soft shade a robot or a foot leaves on the floor.
Image shadowBlob() {
    return paint(128, 128, [](float u, float v) {
        const float fade = 1.0f - smooth(0.15f, 0.98f, radius(u, v));
        return grey(0.0f, 0.65f * fade * fade);
    });
}

// ---- Icons --------------------------------------------------------------------------------------
// Light greys with a dark outline: the game tints them (white, or green when shielded).

// An energy orb circled by an orbit ring.
Image iconCore() {
    return paint(128, 128, [](float u, float v) {
        const float x = centredX(u);
        const float y = centredY(v);
        const float r = std::hypot(x, y);
        const float angle = 0.52f;
        const float ex = x * std::cos(angle) + y * std::sin(angle);
        const float ey = -x * std::sin(angle) + y * std::cos(angle);
        const float ellipse = std::hypot(ex / 0.92f, ey / 0.34f);
        const bool frontOfOrb = ey < 0.0f;

        Rgba orb = mix(grey(0.70f), grey(0.96f), smooth(0.55f, 0.0f, r));
        orb = mix(orb, grey(1.0f),
                  std::exp(-((x + 0.18f) * (x + 0.18f) + (y - 0.2f) * (y - 0.2f)) * 20.0f));
        const Rgba ringColour = grey(0.95f);

        Rgba c{1.0f, 1.0f, 1.0f, 0.0f};
        const auto ringLayer = [&](Rgba under) {
            under = over(under, withAlpha(kOutline, band(ellipse, 0.84f, 1.08f, 0.015f)));
            return over(under, withAlpha(ringColour, band(ellipse, 0.90f, 1.02f, 0.015f)));
        };
        if (!frontOfOrb) {
            c = ringLayer(c);
        }
        c = over(c, withAlpha(kOutline, inside(r - 0.62f, 0.015f)));
        c = over(c, withAlpha(orb, inside(r - 0.54f, 0.015f)));
        if (frontOfOrb) {
            c = ringLayer(c);
        }
        return c;
    });
}

// A heater shield, centred: flat top, sides that curve into a point at the bottom.
float shieldDistance(float x, float y) {
    const float top = 0.78f;
    const float shoulder = 0.10f;
    const float halfWidth = 0.72f;
    float hw = halfWidth;
    if (y < shoulder) {
        const float t = clamp01((shoulder - y) / (shoulder + 0.88f));
        hw = halfWidth * (1.0f - t * t);
    }
    const float side = (std::abs(x) - hw) * 0.8f;
    return std::max(roundedIntersection(side, y - top, 0.12f), -0.88f - y);
}

// A shield with a split face and an inset line.
Image iconShield() {
    return paint(128, 128, [](float u, float v) {
        const float x = centredX(u);
        const float y = centredY(v);
        const float d = shieldDistance(x, y);
        const Rgba face = x < 0.0f ? grey(0.97f) : grey(0.80f);
        Rgba c = withAlpha(kOutline, inside(d, 0.015f));
        c = over(c, withAlpha(mix(shade(face, 0.86f), face, smooth(-0.8f, 0.7f, y)),
                              inside(d + 0.09f, 0.015f)));
        c = over(c, withAlpha(grey(0.55f), band(-d, 0.16f, 0.19f, 0.01f)));
        return c;
    });
}

// ---- Stages -------------------------------------------------------------------------------------

struct StagePalette {
    Rgba floorA;
    Rgba floorB;
    Rgba grout;
    Rgba wallMain;
    Rgba wallTrim;
    Rgba wallAccent;
    Rgba skyTop;
    Rgba skyHorizon;
    Rgba skyGlow;
};

// A meadow, a sunny sand court, a candy-ice hall.
const std::array<StagePalette, 3> kStages = {{
    {hex(0xB2E283), hex(0x98D56C), hex(0xF4F1D0), hex(0xF2E7C9), hex(0x8A6A4F), hex(0xFF9F43),
     hex(0x3B8FE0), hex(0xBFE8FF), hex(0xFFF6C8)},
    {hex(0xF7D08A), hex(0xF2B562), hex(0xC8704A), hex(0xE9896A), hex(0x7A3E2C), hex(0x2EC4B6),
     hex(0xF0627A), hex(0xFFD9A0), hex(0xFFF1C1)},
    {hex(0xB9C8FF), hex(0xA6E3F2), hex(0xFFFFFF), hex(0x9C8CE8), hex(0x3C3A7A), hex(0xFF7EC7),
     hex(0x22206A), hex(0x7FA8F0), hex(0xE8C8FF)},
}};

// Soft brightness variation: a per-tile shade and a little grain, both tileable.
float tileVariation(const Cell& cell, float u, float v, std::uint32_t seed) {
    return 1.0f + (hash(cell.column, cell.row, seed) - 0.5f) * 0.06f +
           (fbm(u, v, 8, 3, seed + 7u) - 0.5f) * 0.08f;
}

// Rounded tiles in a 4 × 4 checker with pale grout.
Rgba floorCheckerTiles(const StagePalette& p, float u, float v) {
    const Cell cell = cellOf(u, v, 4, 4);
    const float d = roundedBox(cell.x, cell.y, 0.455f, 0.455f, 0.12f);
    const Rgba tile = (cell.column + cell.row) % 2 == 0 ? p.floorA : p.floorB;
    const Rgba lit =
        shade(tile, tileVariation(cell, u, v, 11u) + 0.10f * bevel(cell.x, cell.y, d, 0.07f));
    return mix(p.grout, lit, inside(d, 0.012f));
}

// Long bricks in staggered rows, two tones.
Rgba floorStaggeredBricks(const StagePalette& p, float u, float v) {
    const Cell cell = cellOf(u, v, 2, 8, 0.5f);
    const float x = cell.x;
    const float y = cell.y;
    const float d = roundedBox(x * 2.0f, y, 0.95f, 0.40f, 0.14f) * 0.5f;
    const Rgba tile = hash(cell.column, cell.row, 5u) > 0.5f ? p.floorA : p.floorB;
    const Rgba lit =
        shade(tile, tileVariation(cell, u, v, 23u) + 0.10f * bevel(x * 2.0f, y, d, 0.05f));
    return mix(p.grout, lit, inside(d, 0.006f));
}

// Large plates crossed by seams, a rivet in each corner, a lighter diamond in the middle.
Rgba floorRivetedPlates(const StagePalette& p, float u, float v) {
    const Cell cell = cellOf(u, v, 2, 2);
    const float d = roundedBox(cell.x, cell.y, 0.48f, 0.48f, 0.05f);
    const Rgba tile = (cell.column + cell.row) % 2 == 0 ? p.floorA : p.floorB;
    Rgba c = shade(tile, tileVariation(cell, u, v, 37u) + 0.08f * bevel(cell.x, cell.y, d, 0.03f));
    const float diamond = std::abs(cell.x) + std::abs(cell.y) - 0.22f;
    c = mix(c, mix(tile, p.grout, 0.45f), 0.6f * inside(diamond, 0.008f));
    const float rivet = std::hypot(std::abs(cell.x) - 0.40f, std::abs(cell.y) - 0.40f) - 0.028f;
    c = mix(c, shade(p.grout, 0.92f + 0.2f * (cell.y - cell.x)), inside(rivet, 0.006f));
    return mix(p.grout, c, inside(d, 0.006f));
}

using FloorPattern = Rgba (*)(const StagePalette&, float, float);
const std::array<FloorPattern, 3> kFloorPatterns = {floorCheckerTiles, floorStaggeredBricks,
                                                    floorRivetedPlates};

Image floorTexture(int stage) {
    const StagePalette& palette = kStages[std::size_t(stage)];
    const FloorPattern pattern = kFloorPatterns[std::size_t(stage)];
    return paint(256, 256, [&](float u, float v) { return pattern(palette, u, v); });
}

// Two bevelled panels side by side over a trim band with round bolts and an accent stripe.
Image wallTexture(int stage) {
    const StagePalette& p = kStages[std::size_t(stage)];
    return paint(256, 256, [&](float u, float v) {
        const float trimTop = 0.22f;
        if (v < trimTop) {
            const Cell bolt = cellOf(u, v / trimTop, 4, 1);
            Rgba c = shade(p.wallTrim, 1.0f + (fbm(u, v, 8, 2, 51u) - 0.5f) * 0.04f);
            c = mix(c, p.wallAccent, band(v, 0.145f, 0.185f, 0.004f));
            const float boltDistance =
                std::hypot(bolt.x, (bolt.y + 0.18f) * trimTop * 4.0f) - 0.09f;
            c = mix(c, shade(p.wallTrim, 1.45f + 0.6f * bevel(bolt.x, bolt.y, boltDistance, 0.05f)),
                    inside(boltDistance, 0.01f));
            return c;
        }
        const float panelV = (v - trimTop) / (1.0f - trimTop);
        const Cell panel = cellOf(u, panelV, 2, 1);
        const float d = roundedBox(panel.x, panel.y, 0.46f, 0.45f, 0.06f);
        Rgba c = shade(p.wallMain,
                       tileVariation(panel, u, v, 61u) + 0.10f * bevel(panel.x, panel.y, d, 0.05f));
        c = mix(c, shade(p.wallMain, 0.9f), 0.5f * band(panel.y, 0.18f, 0.24f, 0.01f));
        return mix(p.wallTrim, c, inside(d, 0.008f));
    });
}

// Top colour down to a pale horizon with a warm glow just above it.
Rgba skyColour(const StagePalette& p, float height) {
    const Rgba c = mix(p.skyHorizon, p.skyTop, std::pow(smooth(0.0f, 1.0f, height), 0.8f));
    const float glow = std::exp(-((height - 0.12f) / 0.12f) * ((height - 0.12f) / 0.12f));
    return mix(c, p.skyGlow, 0.6f * glow);
}

// Only v varies, so a narrow picture stretched across the backdrop is enough.
Image skyTexture(int stage) {
    const StagePalette& p = kStages[std::size_t(stage)];
    Image sky = paint(16, 256, [&](float, float v) { return skyColour(p, v); });
    sky.dithered = true;
    return sky;
}

// ---- Robots -------------------------------------------------------------------------------------
// The robots share one material, and the type-5 robot's track takes its body's material and
// scrolls it along u (0.266 per cycle). So the robot picture varies only with v, except for a
// tread band at the bottom whose ridges repeat 15 times across u: a scroll of 0.266 is then
// almost exactly four ridges, and the wrap does not show.

constexpr int kTreadRidges = 15;
constexpr float kTreadBandTop = 0.16f;

struct RobotPalette {
    Rgba main;
    Rgba accent;
    Rgba trim;
    Rgba tread;
    Rgba glow; // eyes and lamps
};

// Factory white (the robot types' own colours show through it), cherry, jungle, lagoon, gold.
const std::array<RobotPalette, 5> kRobotSkins = {{
    {hex(0xEEF1F4), hex(0xFF8A2A), hex(0x5A6272), hex(0x3A3F4A), hex(0xFFA44F)},
    {hex(0xF0524A), hex(0xFFD23F), hex(0x7A2230), hex(0x3A2A30), hex(0xFFE066)},
    {hex(0x7CC850), hex(0xF4E9B8), hex(0x2F5D3A), hex(0x2E3A2A), hex(0xF8F0C8)},
    {hex(0x45BDEB), hex(0xFF6FB0), hex(0x1F4E7A), hex(0x2A3448), hex(0xFF8CC4)},
    {hex(0xF5C63A), hex(0x30303A), hex(0x8A5A12), hex(0x3A3228), hex(0xFFF08A)},
}};

// Height of a tread ridge profile across one ridge period (0..1): flat tops with sloped sides,
// bent into a shallow chevron across the belt.
float treadHeight(float u, float across) {
    const float chevron = std::abs(across - 0.5f) * 0.35f;
    const float phase = fract(u * float(kTreadRidges) + chevron);
    return band(phase, 0.22f, 0.72f, 0.08f);
}

// Dark rubber with lighter ridge tops, framed by the trim colour where `inBelt` falls to 0.
Rgba treadColour(const RobotPalette& p, float ridge, float inBelt) {
    return mix(shade(p.trim, 0.8f), mix(p.tread, shade(p.tread, 1.6f), ridge), inBelt);
}

constexpr float kPanelSplit = 0.56f;
constexpr float kStripeBottom = 0.70f;
constexpr float kStripeTop = 0.80f;

// The seams along the top of the tread band, between the two panels and at the top edge.
float robotSeams(float v, float soft) {
    return clamp01(band(v, kTreadBandTop, kTreadBandTop + 0.02f, soft) +
                   band(v, kPanelSplit - 0.01f, kPanelSplit + 0.01f, soft) +
                   band(v, 0.98f, 1.01f, soft));
}

// Height of the robot panel: the seams sunk, the accent stripe raised, the tread's ridges.
float robotHeight(float u, float v) {
    if (v < kTreadBandTop) {
        return 0.35f + 0.5f * treadHeight(u, v / kTreadBandTop);
    }
    const float stripe = band(v, kStripeBottom, kStripeTop, 0.01f);
    return 0.7f - 0.5f * robotSeams(v, 0.006f) + 0.12f * stripe;
}

Image robotSkin(int skin) {
    const RobotPalette& p = kRobotSkins[std::size_t(skin)];
    return paint(256, 256, [&](float u, float v) {
        if (v < kTreadBandTop) {
            return treadColour(p, treadHeight(u, v / kTreadBandTop),
                               band(v, 0.015f, kTreadBandTop - 0.015f, 0.006f));
        }
        // A hint of a toy's moulded plastic: lighter towards the top of each panel.
        const bool lowerPanel = v < kPanelSplit;
        const float panelBottom = lowerPanel ? kTreadBandTop : kPanelSplit;
        const float panelTop = lowerPanel ? kPanelSplit : 1.0f;
        const float withinPanel = (v - panelBottom) / (panelTop - panelBottom);
        Rgba c = shade(p.main, 0.92f + 0.10f * withinPanel);
        c = mix(c, p.accent, band(v, kStripeBottom, kStripeTop, 0.004f));
        c = mix(c, shade(p.accent, 1.15f), 0.5f * band(v, kStripeTop - 0.015f, kStripeTop, 0.003f));
        return mix(c, p.trim, robotSeams(v, 0.003f));
    });
}

Image robotBump() {
    return normalMap(256, 256, robotHeight, 0.02f);
}

// A belt for a track with a material of its own: the same ridges over the whole height.
Image robotTrack() {
    const RobotPalette& p = kRobotSkins[0];
    return paint(256, 64, [&](float u, float v) {
        return treadColour(p, treadHeight(u, v), band(v, 0.06f, 0.94f, 0.02f));
    });
}

Image robotTrackBump() {
    return normalMap(
        256, 64, [](float u, float v) { return 0.3f + 0.6f * treadHeight(u, v); }, 0.015f);
}

// ---- Characters ---------------------------------------------------------------------------------

struct CharacterLook {
    Rgba base;
    Rgba second;
    float (*pattern)(float u, float v); // 0 base, 1 second colour
};

float soft(float, float) {
    return 0.0f;
}

float stripes(float, float v) {
    return band(fract(v * 4.0f), 0.0f, 0.4f, 0.01f);
}

float dots(float u, float v) {
    const Cell cell = cellOf(u, v, 4, 4, 0.5f);
    return inside(std::hypot(cell.x, cell.y) - 0.22f, 0.02f);
}

float checks(float u, float v) {
    const Cell cell = cellOf(u, v, 4, 4);
    return (cell.column + cell.row) % 2 == 0 ? 1.0f : 0.0f;
}

float diagonal(float u, float v) {
    return band(fract((u + v) * 4.0f), 0.0f, 0.45f, 0.01f);
}

float zigzag(float u, float v) {
    const float wave = std::abs(fract(u * 4.0f) - 0.5f) * 0.5f;
    return band(fract(v * 4.0f + wave), 0.0f, 0.35f, 0.01f);
}

float waves(float u, float v) {
    return band(fract(v * 3.0f + 0.08f * std::sin(u * 2.0f * kPi * 4.0f)), 0.0f, 0.45f, 0.01f);
}

float rings(float u, float v) {
    const Cell cell = cellOf(u, v, 2, 2);
    const float r = std::hypot(cell.x, cell.y);
    return band(r, 0.12f, 0.22f, 0.01f) + band(r, 0.30f, 0.38f, 0.01f);
}

// Eight characters, each its own bright pair of colours and pattern.
const std::array<CharacterLook, 8> kCharacters = {{
    {hex(0xFFD84A), hex(0xFFC21F), soft},
    {hex(0x4AA8FF), hex(0xFFFFFF), stripes},
    {hex(0xFF6F91), hex(0xFFE3EC), dots},
    {hex(0x6BD66B), hex(0x3FA84A), checks},
    {hex(0xB27BFF), hex(0xFFD84A), diagonal},
    {hex(0xFF8C3A), hex(0x7A3FBF), zigzag},
    {hex(0x3FD8C8), hex(0x1E6FA8), waves},
    {hex(0xF5F5F5), hex(0xE84A4A), rings},
}};

Image characterSkin(int index) {
    const CharacterLook& look = kCharacters[std::size_t(index)];
    // Shifted a little so that no pattern edge falls on the texture's own edge.
    constexpr float kShift = 1.0f / 16.0f;
    return paint(128, 128, [&](float u, float v) {
        const float grain = 1.0f + (fbm(u, v, 4, 3, 71u + std::uint32_t(index)) - 0.5f) * 0.08f;
        const float pattern = look.pattern(fract(u + kShift), fract(v + kShift));
        return shade(mix(look.base, look.second, clamp01(pattern)), grain);
    });
}

// The look of a character not yet unlocked: dark slate scattered with faint question marks.
Image characterLocked() {
    return paint(128, 128, [](float u, float v) {
        const Cell cell = cellOf(u, v, 2, 2, 0.5f);
        const float x = cell.x;
        const float y = cell.y;
        const float hook =
            (x < 0.0f && y < 0.12f) ? 1e9f : std::abs(std::hypot(x, y - 0.12f) - 0.16f) - 0.05f;
        const float stem = stroke(x, y, 0.0f, -0.04f, 0.0f, -0.14f, 0.05f);
        const float dot = std::hypot(x, y + 0.28f) - 0.055f;
        const float mark = std::min({hook, stem, dot});
        const float grain = 1.0f + (fbm(u, v, 4, 3, 83u) - 0.5f) * 0.08f;
        return shade(mix(hex(0x3A3F55), hex(0x59617F), inside(mark, 0.01f)), grain);
    });
}

// ---- Menu icons ---------------------------------------------------------------------------------
// Bright fills under a dark outline, lit from above, on a clear background.

constexpr float kOutlineWidth = 0.07f; // in the icons' -1..1 coordinates
constexpr float kEdge = 0.012f;

Rgba lit(Rgba colour, float y) {
    const Rgba light = {std::min(colour.r * 1.12f, 1.0f), std::min(colour.g * 1.12f, 1.0f),
                        std::min(colour.b * 1.12f, 1.0f), colour.a};
    return mix(shade(colour, 0.82f), light, smooth(-0.8f, 0.8f, y));
}

// Paints a shape of signed distance `d` over `under`: its outline, then its fill.
Rgba drawShape(Rgba under, float d, Rgba fill) {
    under = over(under, withAlpha(kOutline, inside(d - kOutlineWidth, kEdge)));
    return over(under, withAlpha(fill, fill.a * inside(d, kEdge)));
}

// Paints a mark inside a shape (no outline of its own).
Rgba drawMark(Rgba under, float d, Rgba colour) {
    return over(under, withAlpha(colour, colour.a * inside(d, kEdge)));
}

const Rgba kClear{1.0f, 1.0f, 1.0f, 0.0f};

using IconField = std::function<Rgba(float x, float y)>;

Image icon(const IconField& field) {
    return paint(128, 128, [&](float u, float v) { return field(centredX(u), centredY(v)); });
}

Rgba lockShape(float x, float y) {
    const float shackle =
        std::min(y > 0.15f ? std::abs(std::hypot(x, y - 0.15f) - 0.33f) - 0.075f : 1e9f,
                 std::min(stroke(x, y, -0.33f, 0.15f, -0.33f, -0.05f, 0.075f),
                          stroke(x, y, 0.33f, 0.15f, 0.33f, -0.05f, 0.075f)));
    const float body = roundedBox(x, y + 0.32f, 0.56f, 0.40f, 0.12f);
    Rgba c = drawShape(kClear, shackle, lit(grey(0.78f), y));
    c = drawShape(c, body, lit(hex(0xFFC93C), y + 0.3f));
    const float keyhole = std::min(
        std::hypot(x, y + 0.24f) - 0.10f,
        polygon(x, y, {{-0.06f, -0.27f}, {0.06f, -0.27f}, {0.09f, -0.52f}, {-0.09f, -0.52f}}));
    return drawMark(c, keyhole, kOutline);
}

Rgba checkShape(float x, float y) {
    const float tick = std::min(stroke(x, y, -0.55f, 0.02f, -0.18f, -0.38f, 0.13f),
                                stroke(x, y, -0.18f, -0.38f, 0.58f, 0.48f, 0.13f));
    return drawShape(kClear, tick, lit(hex(0x4CD964), y));
}

// A rounded frame that sits round the chosen option.
Rgba markerShape(float x, float y) {
    const float frame = std::abs(roundedBox(x, y, 0.74f, 0.74f, 0.22f)) - 0.07f;
    return drawShape(kClear, frame, lit(grey(0.98f), y));
}

// A glass lamp, tinted by the game (green signed in, red not).
Rgba lampShape(float x, float y) {
    const float r = std::hypot(x, y);
    Rgba glass = mix(grey(0.72f), grey(1.0f), smooth(0.6f, 0.0f, r));
    glass = mix(glass, grey(1.0f),
                std::exp(-((x + 0.2f) * (x + 0.2f) + (y - 0.25f) * (y - 0.25f)) * 18.0f));
    return drawShape(kClear, r - 0.58f, glass);
}

Rgba starShape(float x, float y) {
    Rgba c =
        drawShape(kClear, polygon(x, y + 0.04f, starCorners(0.84f, 0.45f)), lit(hex(0xFFD23F), y));
    return drawMark(c, polygon(x + 0.18f, y - 0.22f, starCorners(0.16f, 0.45f)),
                    withAlpha(grey(1.0f), 0.7f));
}

Rgba flagShape(float x, float y) {
    const float pole = stroke(x, y, -0.52f, -0.78f, -0.52f, 0.72f, 0.06f);
    const float wave = 0.06f * std::sin((x + 0.5f) * 5.0f);
    const float cloth = roundedBox(x - 0.08f, y - 0.32f - wave, 0.52f, 0.32f, 0.05f);
    Rgba c = drawShape(kClear, cloth, lit(hex(0xFF5A5F), y - wave));
    const Cell check = cellOf((x + 0.44f) / 1.04f, (y - 0.0f - wave) / 0.64f, 4, 2);
    const bool inCloth = cloth < 0.0f;
    if (inCloth && (check.column + check.row) % 2 == 0) {
        c = drawMark(c, cloth, withAlpha(grey(1.0f), 0.85f));
    }
    c = drawShape(c, pole, lit(grey(0.75f), y));
    return drawShape(c, std::hypot(x + 0.52f, y - 0.78f) - 0.09f, lit(hex(0xFFD23F), y));
}

// A round face with two eyes and rosy cheeks.
Rgba characterShape(float x, float y) {
    const float head = std::hypot(x, y + 0.06f) - 0.66f;
    Rgba c = drawShape(kClear, head, lit(hex(0xFFD84A), y));
    c = drawShape(c, stroke(x, y, 0.0f, 0.60f, 0.12f, 0.80f, 0.05f), lit(hex(0xFFD84A), y));
    for (const float side : {-1.0f, 1.0f}) {
        c = drawMark(c, std::hypot((x - side * 0.24f) / 0.8f, y - 0.05f) - 0.11f, kOutline);
        c = drawMark(c, std::hypot(x - side * 0.21f, y - 0.10f) - 0.035f, grey(1.0f));
        c = drawMark(c, std::hypot(x - side * 0.42f, y + 0.22f) - 0.09f,
                     withAlpha(hex(0xFF8FA3), 0.8f));
    }
    const float smile = std::max(std::abs(std::hypot(x, y + 0.10f) - 0.22f) - 0.035f, y + 0.18f);
    return drawMark(c, smile, kOutline);
}

// A robot head in a skin's colours: antenna, ear bolts, a visor with two eyes.
Rgba robotHeadShape(const RobotPalette& p, float x, float y) {
    Rgba c = drawShape(kClear, stroke(x, y, 0.0f, 0.45f, 0.0f, 0.72f, 0.05f), lit(p.trim, y));
    c = drawShape(c, std::hypot(x, y - 0.76f) - 0.10f, lit(p.glow, y));
    c = drawShape(c, roundedBox(std::abs(x) - 0.66f, y + 0.06f, 0.10f, 0.18f, 0.05f),
                  lit(p.trim, y));
    c = drawShape(c, roundedBox(x, y + 0.06f, 0.60f, 0.48f, 0.18f), lit(p.main, y));
    c = drawMark(c, roundedBox(x, y + 0.02f, 0.44f, 0.17f, 0.12f), lit(p.tread, y));
    for (const float side : {-1.0f, 1.0f}) {
        c = drawMark(c, std::hypot(x - side * 0.20f, y + 0.02f) - 0.08f, p.glow);
    }
    return drawMark(c, roundedBox(x, y + 0.36f, 0.26f, 0.04f, 0.03f), shade(p.main, 0.75f));
}

// Power-up 0 is none: a plain grey disc with a dash.
Rgba powerUpNone(float x, float y) {
    Rgba c = drawShape(kClear, std::hypot(x, y) - 0.62f, lit(grey(0.80f), y));
    return drawMark(c, roundedBox(x, y, 0.30f, 0.07f, 0.07f), grey(0.55f));
}

// Faster run: a lightning bolt.
Rgba powerUpSpeed(float x, float y) {
    const float bolt = polygon(x, y,
                               {{0.18f, 0.86f},
                                {-0.46f, -0.02f},
                                {-0.04f, -0.02f},
                                {-0.22f, -0.86f},
                                {0.46f, 0.10f},
                                {0.04f, 0.10f}});
    return drawShape(kClear, bolt, lit(hex(0xFFD23F), y));
}

// A second shield layer: two shields, one behind the other.
Rgba powerUpDoubleShield(float x, float y) {
    const float scale = 0.78f;
    Rgba c = drawShape(kClear, shieldDistance((x - 0.20f) / scale, (y - 0.12f) / scale) * scale,
                       lit(hex(0x2EC4B6), y));
    return drawShape(c, shieldDistance((x + 0.16f) / scale, (y + 0.10f) / scale) * scale,
                     lit(hex(0x7FE8C8), y));
}

// A core magnet: a red horseshoe with silver tips, pulling a small core.
Rgba powerUpMagnet(float x, float y) {
    const float cx = x + 0.12f;
    const float arc = y > 0.05f ? std::abs(std::hypot(cx, y - 0.05f) - 0.40f) - 0.16f : 1e9f;
    const float legs = std::min(roundedBox(cx + 0.40f, y + 0.30f, 0.16f, 0.35f, 0.0f),
                                roundedBox(cx - 0.40f, y + 0.30f, 0.16f, 0.35f, 0.0f));
    const float magnet = std::min(arc, legs);
    Rgba c = drawShape(kClear, magnet, lit(hex(0xFF4D4D), y));
    c = drawMark(c, std::max(magnet, y + 0.45f), lit(grey(0.88f), y + 0.6f));
    c = drawMark(c, std::max(std::abs(y + 0.45f) - 0.025f, magnet + 0.01f), kOutline);
    return drawShape(c, std::hypot(x - 0.62f, y + 0.62f) - 0.14f, lit(grey(0.95f), y + 0.6f));
}

// Slowed shots: a clock face.
Rgba powerUpSlowShots(float x, float y) {
    Rgba c = drawShape(kClear, std::hypot(x, y) - 0.70f, lit(hex(0xB27BFF), y));
    c = drawMark(c, std::hypot(x, y) - 0.55f, grey(0.97f));
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6.0f;
        const float inner = i % 3 == 0 ? 0.38f : 0.44f;
        c = drawMark(c,
                     stroke(x, y, inner * std::cos(a), inner * std::sin(a), 0.50f * std::cos(a),
                            0.50f * std::sin(a), 0.02f),
                     grey(0.45f));
    }
    c = drawMark(c, stroke(x, y, 0.0f, 0.0f, 0.0f, 0.36f, 0.045f), kOutline);
    c = drawMark(c, stroke(x, y, 0.0f, 0.0f, 0.24f, -0.12f, 0.045f), kOutline);
    return drawMark(c, std::hypot(x, y) - 0.07f, hex(0xB27BFF));
}

using IconShape = Rgba (*)(float, float);
const std::array<IconShape, 5> kPowerUpIcons = {powerUpNone, powerUpSpeed, powerUpDoubleShield,
                                                powerUpMagnet, powerUpSlowShots};

// A stage in miniature: its sky over a wall line and its floor running to the horizon, in a
// rounded frame.
Image stagePicture(int stage) {
    const StagePalette& p = kStages[std::size_t(stage)];
    const FloorPattern floor = kFloorPatterns[std::size_t(stage)];
    return paint(256, 128, [&](float u, float v) {
        const float x = centredX(u) * 2.0f;
        const float y = centredY(v);
        const float frame = roundedBox(x, y, 1.9f, 0.9f, 0.22f);
        const float horizon = 0.52f;
        const float wallTop = 0.60f;
        Rgba scene;
        if (v > wallTop) {
            scene = skyColour(p, (v - wallTop) / (1.0f - wallTop));
        } else if (v > horizon) {
            scene = mix(p.wallTrim, p.wallMain, smooth(horizon, horizon + 0.02f, v));
            scene = mix(scene, p.wallAccent, band(v, horizon + 0.015f, horizon + 0.03f, 0.003f));
        } else {
            const float depth = (horizon - v) / horizon;
            const float fu = (u - 0.5f) / depth * 0.35f;
            const float fv = 0.35f / depth;
            scene = floor(p, fract(fu), fract(fv));
            scene = mix(scene, p.skyHorizon, 0.5f * (1.0f - smooth(0.0f, 0.5f, depth)));
        }
        Rgba c = withAlpha(kOutline, inside(frame, 0.02f));
        return over(c, withAlpha(scene, inside(frame + 0.07f, 0.02f)));
    });
}

// ---- Main menu ----------------------------------------------------------------------------------

// One sample at each pixel's centre, u to the right and `down` from the top row, each channel
// rounded to the byte it is stored as: the menu's cards and lights are smooth enough without
// subsamples, and their edges stay where the panels' layout expects them.
using DownField = std::function<Rgba(float u, float down)>;

float storedLevel(float x) {
    return float(std::uint8_t(clamp01(x) * 255.0f + 0.5f)) / 255.0f;
}

Image paintCentres(int width, int height, const DownField& field) {
    Image image{width, height, std::vector<Rgba>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c =
                field((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            image.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = {
                storedLevel(c.r), storedLevel(c.g), storedLevel(c.b), storedLevel(c.a)};
        }
    }
    return image;
}

Rgba rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A white card with round corners, tinted by the sprites that show it (the panels' faces and
// rims, the status bars' strips).
Image menuCard() {
    return paintCentres(128, 128, [](float u, float v) {
        const float r = 0.16f;
        const float dx = std::max({r - u, u - (1.0f - r), 0.0f});
        const float dy = std::max({r - v, v - (1.0f - r), 0.0f});
        const float outside = std::hypot(dx, dy) / r; // 1 at the rounded edge
        return Rgba{1.0f, 1.0f, 1.0f, clamp01((1.0f - outside) * 12.0f)};
    });
}

// A round light with a soft halo: the service light and the information button.
Image menuLight() {
    return paintCentres(64, 64, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        const float core = clamp01((0.62f - r) * 14.0f);
        const float halo = clamp01(1.0f - r) * 0.45f;
        return Rgba{1.0f, 1.0f, 1.0f, std::max(core, halo)};
    });
}

// Two greens in a check, for the meadow under the title robot.
Image menuMeadow() {
    return paintCentres(64, 64, [](float u, float v) {
        const bool light = (u < 0.5f) != (v < 0.5f);
        return light ? rgb(0.62f, 0.86f, 0.46f) : rgb(0.52f, 0.79f, 0.40f);
    });
}

// The menu's sky, deep blue at the top fading to a pale horizon.
Image menuSky() {
    return paintCentres(4, 64, [](float, float down) {
        const Rgba top = rgb(0.32f, 0.58f, 0.96f);
        const Rgba horizon = rgb(0.88f, 0.95f, 1.0f);
        const float t = std::pow(down, 1.5f);
        return rgb(top.r + (horizon.r - top.r) * t, top.g + (horizon.g - top.g) * t,
                   top.b + (horizon.b - top.b) * t);
    });
}

// ---- Normal maps --------------------------------------------------------------------------------

// Gentle seams round four panels, with a small rivet in each panel corner.
float panelHeight(float u, float v) {
    const Cell cell = cellOf(u, v, 2, 2);
    const float d = roundedBox(cell.x, cell.y, 0.47f, 0.47f, 0.04f);
    const float rivet = std::hypot(std::abs(cell.x) - 0.40f, std::abs(cell.y) - 0.40f) - 0.025f;
    return 0.4f + 0.4f * inside(d, 0.015f) + 0.2f * inside(rivet, 0.012f);
}

Image panelsBump() {
    return normalMap(256, 256, panelHeight, 0.02f);
}

Image flatBump() {
    return normalMap(
        4, 4, [](float, float) { return 0.0f; }, 0.0f);
}

// ---- Guide pictures -----------------------------------------------------------------------------
// Wide cards for the first-play hints and the how-to-play page: little scenes of the round made
// from the menu icons on a meadow, in x -2..2 and y -1..1.

using SceneField = std::function<Rgba(float x, float y)>;

// An icon drawn at (cx, cy), `size` its half width in the card's units.
Rgba placed(Rgba under, IconShape shape, float x, float y, float cx, float cy, float size) {
    return over(under, shape((x - cx) / size, (y - cy) / size));
}

Rgba robotHead0(float x, float y) {
    return robotHeadShape(kRobotSkins[1], x, y);
}

Rgba robotHead1(float x, float y) {
    return robotHeadShape(kRobotSkins[3], x, y);
}

Rgba coreShape(float x, float y) {
    const float r = std::hypot(x, y);
    Rgba c = over(kClear, withAlpha(hex(0x7DF9FF), 0.55f * smooth(0.95f, 0.45f, r)));
    return drawShape(c, r - 0.42f, lit(hex(0x3FE0F0), y));
}

// A shot: a hot yellow head under a dark rim, so it reads on the meadow, and a fading trail.
Rgba shotStreak(Rgba under, float x, float y, float ax, float ay, float bx, float by) {
    const float along = clamp01(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)));
    under =
        over(under, withAlpha(hex(0xFFE066),
                              0.75f * along * inside(stroke(x, y, ax, ay, bx, by, 0.05f), 0.02f)));
    const float head = std::hypot(x - bx, y - by) - 0.09f;
    return drawShape(under, head, hex(0xFFF3A0));
}

Image guideCard(const SceneField& scene) {
    return paint(256, 128, [&](float u, float v) {
        const float x = centredX(u) * 2.0f;
        const float y = centredY(v);
        const float card = roundedBox(x, y, 1.94f, 0.94f, 0.16f);
        const float grain = 1.0f + (fbm(u, v, 8, 3, 29u) - 0.5f) * 0.10f;
        Rgba c = withAlpha(kOutline, inside(card + 0.04f, 0.01f));
        c = over(
            c, withAlpha(shade(mix(hex(0x7BC96F), hex(0xA6DE8A), v), grain), inside(card, 0.01f)));
        const Rgba drawn = scene(x, y);
        return over(c, withAlpha(drawn, drawn.a * inside(card, 0.01f)));
    });
}

// Two robots, one hit by the other's shot, and the character running clear of the line.
Image guideRun() {
    return guideCard([](float x, float y) {
        Rgba c = kClear;
        c = placed(c, robotHead0, x, y, -1.35f, 0.25f, 0.45f);
        c = placed(c, robotHead1, x, y, 1.35f, 0.25f, 0.45f);
        c = over(c, withAlpha(hex(0xFFB347),
                              0.8f * smooth(0.55f, 0.1f, std::hypot(x - 1.15f, y - 0.2f))));
        c = shotStreak(c, x, y, -0.9f, 0.22f, 0.98f, 0.22f);
        for (const float line : {-0.30f, -0.42f, -0.54f}) {
            c = drawMark(c, stroke(x, y, -0.55f, line, -0.25f, line, 0.025f), grey(1.0f, 0.8f));
        }
        return placed(c, characterShape, x, y, 0.05f, -0.45f, 0.38f);
    });
}

// The character beside a core a robot left, a dotted path between them.
Image guideCores() {
    return guideCard([](float x, float y) {
        Rgba c = kClear;
        for (int i = 0; i < 5; ++i) {
            const float t = float(i) / 4.0f;
            c = drawMark(c, std::hypot(x - (-0.75f + 1.3f * t), y + 0.1f) - 0.05f,
                         grey(1.0f, 0.85f));
        }
        c = placed(c, coreShape, x, y, 1.0f, -0.1f, 0.6f);
        return placed(c, characterShape, x, y, -1.25f, -0.1f, 0.5f);
    });
}

// Five cores in a row make the shield beside them.
Image guideShield() {
    return guideCard([](float x, float y) {
        Rgba c = kClear;
        for (int i = 0; i < 5; ++i) {
            c = placed(c, coreShape, x, y, -1.6f + 0.42f * float(i), 0.0f, 0.34f);
        }
        const float arrow = std::min(stroke(x, y, 0.55f, 0.0f, 0.95f, 0.0f, 0.06f),
                                     polygon(x, y, {{0.9f, 0.18f}, {1.1f, 0.0f}, {0.9f, -0.18f}}));
        c = drawShape(c, arrow, grey(0.97f));
        const float shield = shieldDistance((x - 1.5f) / 0.5f, y / 0.5f) * 0.5f;
        return drawShape(c, shield, lit(hex(0x2EC4B6), y));
    });
}

// ---- The list -----------------------------------------------------------------------------------

struct Output {
    std::string file;
    std::function<Image()> make;
};

std::vector<Output> everyTexture() {
    std::vector<Output> outputs = {
        {"joystick_base.png", joystickBase},
        {"joystick_knob.png", joystickKnob},
        {"particle_dot.png", particleDot},
        {"particle_glow.png", particleGlow},
        {"particle_spark.png", particleSpark},
        {"particle_dust.png", particleDust},
        {"particle_ring.png", particleRing},
        {"particle_diamond.png", particleDiamond},
        {"particle_ringed.png", particleRinged},
        {"shield_rim.png", shieldRim},
        {"shadow_blob.png", shadowBlob},
        {"icon_core.png", iconCore},
        {"icon_shield.png", iconShield},
        {"robot_Bump.png", robotBump},
        {"robot_track.png", robotTrack},
        {"robot_track_Bump.png", robotTrackBump},
        {"panels_Bump.png", panelsBump},
        {"flat_Bump.png", flatBump},
        {"icon_lock.png", [] { return icon(lockShape); }},
        {"icon_check.png", [] { return icon(checkShape); }},
        {"icon_marker.png", [] { return icon(markerShape); }},
        {"icon_lamp.png", [] { return icon(lampShape); }},
        {"icon_star.png", [] { return icon(starShape); }},
        {"icon_flag.png", [] { return icon(flagShape); }},
        {"icon_character.png", [] { return icon(characterShape); }},
        {"menu_card.png", menuCard},
        {"menu_light.png", menuLight},
        {"menu_meadow.png", menuMeadow},
        {"menu_sky.png", menuSky},
        {"guide_run.png", guideRun},
        {"guide_cores.png", guideCores},
        {"guide_shield.png", guideShield},
    };
    for (int powerUp = 0; powerUp < int(kPowerUpIcons.size()); ++powerUp) {
        outputs.push_back({"icon_powerup" + std::to_string(powerUp) + ".png",
                           [powerUp] { return icon(kPowerUpIcons[std::size_t(powerUp)]); }});
    }
    for (int stage = 0; stage < int(kStages.size()); ++stage) {
        const std::string n = std::to_string(stage + 1);
        outputs.push_back({"floor_stage" + n + ".png", [stage] { return floorTexture(stage); }});
        outputs.push_back({"wall_stage" + n + ".png", [stage] { return wallTexture(stage); }});
        outputs.push_back({"sky_stage" + n + ".png", [stage] { return skyTexture(stage); }});
        outputs.push_back({"stage_picture" + n + ".png", [stage] { return stagePicture(stage); }});
    }
    // Skins are numbered as the robot-skin option counts them, from 0.
    for (int skin = 0; skin < int(kRobotSkins.size()); ++skin) {
        outputs.push_back(
            {"robot_skin" + std::to_string(skin) + ".png", [skin] { return robotSkin(skin); }});
        outputs.push_back({"icon_skin" + std::to_string(skin) + ".png", [skin] {
                               return icon([skin](float x, float y) {
                                   return robotHeadShape(kRobotSkins[std::size_t(skin)], x, y);
                               });
                           }});
    }
    // Characters are numbered as the character option counts them, from 1 (0 is "random").
    for (int character = 0; character < int(kCharacters.size()); ++character) {
        outputs.push_back({"character" + std::to_string(character + 1) + ".png",
                           [character] { return characterSkin(character); }});
    }
    outputs.push_back({"character_locked.png", characterLocked});
    return outputs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texture_gen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const Output& output : everyTexture()) {
        const std::filesystem::path file = dir / output.file;
        if (!writePng(output.make(), file)) {
            std::fprintf(stderr, "texture_gen: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("texture_gen: wrote %s\n", file.c_str());
    }
    return 0;
}
