// Says whether a PNG shows a picture: not blank, not one colour. The window smoke test
// runs it on the game's screenshot.
//
//   image_check FILE [--min-colours N] [--max-share F]
//
// Exit 0 when the picture passes, 1 when it does not (with the reason), 2 on bad use.

// Required for: PNG decoding.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace {

struct Limits {
    std::size_t minColours = 64; // a rendered 3D scene has far more
    double maxShare = 0.6;       // of the pixels one colour may cover
};

struct Stats {
    std::size_t colours = 0;
    double topShare = 0.0;
    std::uint32_t topColour = 0;
};

Stats measure(const unsigned char* rgb, int width, int height) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* p = rgb + i * 3;
        ++counts[std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]];
    }
    Stats stats;
    stats.colours = counts.size();
    std::size_t top = 0;
    for (const auto& [colour, count] : counts) {
        if (count > top) {
            top = count;
            stats.topColour = colour;
        }
    }
    stats.topShare = double(top) / double(pixels);
    return stats;
}

bool parseLimits(int argc, char** argv, Limits& limits) {
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--min-colours") {
            limits.minColours = std::size_t(std::strtoul(argv[i + 1], nullptr, 10));
        } else if (name == "--max-share") {
            limits.maxShare = std::strtod(argv[i + 1], nullptr);
        } else {
            return false;
        }
    }
    return argc % 2 == 0;
}

} // namespace

int main(int argc, char** argv) {
    Limits limits;
    if (argc < 2 || !parseLimits(argc, argv, limits)) {
        std::fprintf(stderr, "usage: image_check FILE [--min-colours N] [--max-share F]\n");
        return 2;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* rgb = stbi_load(argv[1], &width, &height, &channels, 3);
    if (!rgb) {
        std::printf("%s: cannot read: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const Stats stats = measure(rgb, width, height);
    stbi_image_free(rgb);
    std::printf("%s: %dx%d, %zu colours, the most common (#%06x) covers %.1f%%\n", argv[1], width,
                height, stats.colours, unsigned(stats.topColour), stats.topShare * 100.0);
    if (stats.colours < limits.minColours || stats.topShare > limits.maxShare) {
        std::printf("%s: looks blank\n", argv[1]);
        return 1;
    }
    return 0;
}
