/*
 * Encodes RGB rows as PNG through stb, with a callback that writes to a C file and remembers the
 * first error. writePng opens the file, encodes, flushes, closes, and only then decides what to
 * report.
 */
#include "gl/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace sky {

namespace {

// stb's own file writer ignores failed writes, so a full disk would leave a cut-off
// picture reported as written.
struct PngSink {
    std::FILE* file;
    int error = 0; // errno of the first failed write
};

void writeToSink(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (sink->error == 0 &&
        std::fwrite(data, 1, std::size_t(size), sink->file) != std::size_t(size)) {
        // Falls back to EIO because an error of 0 would count as success.
        sink->error = errno != 0 ? errno : EIO;
    }
}

std::string describe(int error) {
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

std::string writePng(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint8_t> rgb) {
    // Multiplied as size_t, so large sizes do not overflow int.
    if (width <= 0 || height <= 0 || rgb.size() < std::size_t(width) * std::size_t(height) * 3) {
        return "there is no picture to write";
    }
    PngSink sink{std::fopen(file.c_str(), "wb")};
    if (!sink.file) {
        return describe(errno);
    }
    const bool encoded =
        stbi_write_png_to_func(writeToSink, &sink, width, height, 3, rgb.data(), width * 3) != 0;
    // Buffered bytes may fail only here or at the close, so both are checked; an earlier error is
    // kept as the likelier cause.
    if (std::fflush(sink.file) != 0 && sink.error == 0) {
        sink.error = errno;
    }
    if (std::fclose(sink.file) != 0 && sink.error == 0) {
        sink.error = errno;
    }
    if (sink.error != 0) {
        return describe(sink.error);
    }
    return encoded ? std::string() : "the picture cannot be encoded";
}

} // namespace sky
