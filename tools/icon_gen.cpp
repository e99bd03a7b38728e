// Draws the game's icon from one list of shapes twice: as SVG for the scalable icon and as
// PNG at the sizes desktops ask for, so the two never drift apart.
// Usage: icon_gen OUTPUT_DIR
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
#include <fstream>
#include <string>
#include <vector>

namespace {

// Holds one table of gradient-filled rounded rectangles and turns it into files by two routes.
// svg() writes each entry as a rect element and leaves the drawing to the viewer, while
// rasterise() tests sample points with inside(), colours them with colourAt() and blends them into
// the RGBA buffer that main hands to stbi_write_png. Both routes walk iconShapes() in the same
// order, so a later entry covers an earlier one in each. main creates the directory, writes the
// SVG first and then one PNG per size, and returns at the first failure it detects.
constexpr float kCanvas = 256.0f; // the SVG's view box; PNGs scale from it
constexpr std::array kPngSizes = {16, 24, 32, 48, 64, 128, 256, 512};
// A 4 by 4 grid gives 16 samples a pixel, so the edge of one opaque shape can take 17 coverage
// levels. The cost grows with the square of this number.
constexpr int kSamples = 4; // per axis, for smooth edges at small sizes

struct Colour {
    std::uint32_t top;    // 0xRRGGBB at the shape's top
    std::uint32_t bottom; // and at its bottom: a vertical gradient, or flat when equal
    // One value for the whole shape, over both gradient stops. Below 1 it also makes svg() add a
    // fill-opacity attribute.
    float alpha = 1.0f;
};

// A rounded rectangle; a circle or an ellipse is one whose radius is half its size.
struct Shape {
    // x and y are the top-left corner, with y growing downwards. A radius above half the shorter
    // side is allowed: both renderers cap it when they draw.
    float x, y, width, height, radius;
    Colour colour;
};

// A bright sky tile, a low-poly robot head with a glowing eye, and an energy core: the game
// at a glance.
const std::vector<Shape>& iconShapes() {
    // The order is the depth order, back to front: the eye's highlight has to follow the eye, or
    // the eye would hide it.
    static const std::vector<Shape> shapes = {
        {8, 8, 240, 240, 52, {0x6fd3ff, 0x2f6fe0}},          // sky tile
        {28, 188, 200, 44, 22, {0x3f9a4f, 0x2d7a3c}},        // arena floor
        {120, 28, 16, 40, 8, {0x4a4f66, 0x4a4f66}},          // antenna
        {110, 16, 36, 36, 18, {0xffe066, 0xffb020}},         // antenna light
        {52, 56, 152, 124, 34, {0xffa24a, 0xe8602a}},        // head
        {68, 84, 120, 58, 29, {0x252a3d, 0x1a1e2c}},         // visor
        {100, 91, 56, 44, 22, {0x7ff8ff, 0x22c7e8}},         // eye
        {114, 100, 18, 14, 7, {0xffffff, 0xffffff, 0.85f}},  // eye highlight
        {36, 112, 22, 40, 10, {0x4a4f66, 0x363a4d}},         // left ear
        {198, 112, 22, 40, 10, {0x4a4f66, 0x363a4d}},        // right ear
        {104, 196, 48, 30, 15, {0xfff27a, 0xffc21f, 0.95f}}, // energy core
        {118, 202, 14, 9, 4.5f, {0xffffff, 0xffffff, 0.8f}}, // core shine
    };
    return shapes;
}

struct Rgb {
    float r, g, b;
};

Rgb rgb(std::uint32_t hex) {
    return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
            float(hex & 0xff) / 255.0f};
}

Rgb colourAt(const Shape& s, float y) {
    // Matches an SVG gradient that runs over the shape's own box. For the sky tile at y = 128, t =
    // (128 - 8) / 240 = 0.5, half-way between the two colours. The height is a divisor, so it must
    // not be zero.
    const float t = std::clamp((y - s.y) / s.height, 0.0f, 1.0f);
    const Rgb a = rgb(s.colour.top);
    const Rgb b = rgb(s.colour.bottom);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

bool inside(const Shape& s, float x, float y) {
    // The cap also keeps the lower bound of each clamp below from passing the upper one, which
    // std::clamp requires.
    const float r = std::min({s.radius, s.width / 2.0f, s.height / 2.0f});
    // (cx, cy) is the nearest point of the rectangle shrunk by r on each side. Along the straight
    // edges one difference is zero, so the circle test only cuts corners. On the sky tile, r = 52
    // and the point (10, 10) gives cx = cy = 60, so the sum is 2 * (50 / 52)^2, about 1.85, and
    // the point is outside.
    const float cx = std::clamp(x, s.x + r, s.x + s.width - r);
    const float cy = std::clamp(y, s.y + r, s.y + s.height - r);
    // A shape with no radius passes the last line whatever the point, so for it this test alone
    // sets the bounds.
    if (x < s.x || x > s.x + s.width || y < s.y || y > s.y + s.height) {
        return false;
    }
    const float dx = (x - cx) / std::max(r, 1e-6f);
    const float dy = (y - cy) / std::max(r, 1e-6f);
    return r <= 0.0f || dx * dx + dy * dy <= 1.0f;
}

// Straight-alpha RGBA, shapes composited in order over transparency.
std::vector<unsigned char> rasterise(int size) {
    std::vector<unsigned char> pixels(std::size_t(size) * std::size_t(size) * 4);
    // View-box units per pixel: 16 at size 16, 0.5 at size 512.
    const float scale = kCanvas / float(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0; // premultiplied sums over the samples
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of the sub-cells. At size 16 the first pixel
                    // samples x at 2, 6, 10 and 14.
                    const float x = (float(px) + (float(sx) + 0.5f) / kSamples) * scale;
                    const float y = (float(py) + (float(sy) + 0.5f) / kSamples) * scale;
                    float cr = 0, cg = 0, cb = 0, ca = 0;
                    for (const Shape& s : iconShapes()) {
                        if (!inside(s, x, y)) {
                            continue;
                        }
                        const Rgb c = colourAt(s, y);
                        const float sa = s.colour.alpha;
                        // Premultiplied "over": the new shape counts by its alpha and what lies
                        // beneath keeps the rest. White at 0.85 over an opaque 0.5 gives 0.85 +
                        // 0.5 * 0.15 = 0.925.
                        cr = c.r * sa + cr * (1 - sa);
                        cg = c.g * sa + cg * (1 - sa);
                        cb = c.b * sa + cb * (1 - sa);
                        ca = sa + ca * (1 - sa);
                    }
                    r += cr;
                    g += cg;
                    b += cb;
                    a += ca;
                }
            }
            const float n = float(kSamples * kSamples);
            const std::size_t i = (std::size_t(py) * std::size_t(size) + std::size_t(px)) * 4;
            const float alpha = a / n;
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // The file stores straight alpha, so the colour is divided by the summed alpha and not
            // by the sample count. A pixel half covered by white has r = a = 8 and stays full
            // white with alpha 0.5; dividing by 16 would darken the edges. The test avoids 0 / 0
            // where no shape was hit.
            pixels[i + 0] = byte(alpha > 0 ? r / a : 0);
            pixels[i + 1] = byte(alpha > 0 ? g / a : 0);
            pixels[i + 2] = byte(alpha > 0 ? b / a : 0);
            pixels[i + 3] = byte(alpha);
        }
    }
    return pixels;
}

std::string hexText(std::uint32_t hex) {
    char text[8];
    // Eight characters hold the hash, six digits and the terminator, so the value must stay within
    // 24 bits.
    std::snprintf(text, sizeof text, "#%06x", unsigned(hex));
    return text;
}

std::string svg() {
    std::string defs;
    std::string body;
    // Counts gradients, not shapes, so the ids run g0, g1 and on, and each fill refers to its own.
    int gradient = 0;
    for (const Shape& s : iconShapes()) {
        std::string fill = hexText(s.colour.top);
        if (s.colour.top != s.colour.bottom) {
            const std::string id = "g" + std::to_string(gradient++);
            defs += "    <linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" +
                    "<stop offset=\"0\" stop-color=\"" + hexText(s.colour.top) + "\"/>" +
                    "<stop offset=\"1\" stop-color=\"" + hexText(s.colour.bottom) + "\"/>" +
                    "</linearGradient>\n";
            fill = "url(#" + id + ")";
        }
        // The same cap as in inside(), so both outputs round the corners alike.
        const float r = std::min({s.radius, s.width / 2.0f, s.height / 2.0f});
        char shape[256];
        std::snprintf(shape, sizeof shape,
                      "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"",
                      double(s.x), double(s.y), double(s.width), double(s.height), double(r),
                      fill.c_str());
        body += shape;
        if (s.colour.alpha < 1.0f) {
            char opacity[48];
            std::snprintf(opacity, sizeof opacity, " fill-opacity=\"%g\"", double(s.colour.alpha));
            body += opacity;
        }
        body += "/>\n";
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n  <defs>\n" +
           defs + "  </defs>\n" + body + "</svg>\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_gen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const std::filesystem::path svgFile = dir / "skylorn.svg";
    // The temporary stream closes at the end of this statement, before the check looks for the
    // file.
    std::ofstream(svgFile) << svg();
    if (!std::filesystem::exists(svgFile)) {
        std::fprintf(stderr, "icon_gen: cannot write %s\n", svgFile.c_str());
        return 1;
    }
    for (const int size : kPngSizes) {
        const std::filesystem::path file = dir / ("skylorn_" + std::to_string(size) + ".png");
        const std::vector<unsigned char> pixels = rasterise(size);
        // The last argument is the stride in bytes; rows are packed, so it is four times the
        // width. A zero result means failure, and the sizes written before it stay on disk.
        if (!stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "icon_gen: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("icon_gen: wrote %s\n", file.c_str());
    }
    return 0;
}
