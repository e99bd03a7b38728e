// A replay file is outside input: any bytes read as a replay or are refused, as a whole
// file and as an unpacked body; what reads writes out and reads back the same, and its
// input state loads or is refused.
#include "core/byte_stream.h"
#include "engine/input/input.h"
#include "state/ReplayFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

constexpr const char* kVersion = SKYLORN_VERSION;

void Check(const skylorn::ReplayFile& file) {
    skylorn::ReplayFrameReader reader(file);
    skylorn::ReplayFrame frame;
    int frames = 0;
    while (reader.next(frame)) {
        ++frames;
    }
    if (reader.failed() || frames != file.frameCount) {
        std::abort(); // it read whole once, so it reads whole again
    }
    sky::Input input;
    sky::ByteReader state(file.start.inputState);
    input.loadState(state);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span bytes(data, size);
    const skylorn::ReplayReadResult read = skylorn::ReplayFile::read(bytes, kVersion);
    if (read.file) {
        Check(*read.file);
        const skylorn::ReplayReadResult again =
            skylorn::ReplayFile::read(read.file->write(), kVersion);
        if (!again.file || again.file->frameStreams != read.file->frameStreams ||
            again.file->start.inputState != read.file->start.inputState) {
            std::abort();
        }
    } else if (read.error.empty()) {
        std::abort(); // a refusal always says why
    }
    for (const bool fixedStep : {true, false}) {
        skylorn::ReplayFile body;
        body.header.fixedStep = fixedStep;
        if (skylorn::ReplayFile::readBody(bytes, body)) {
            Check(body);
        }
    }
    return 0;
}
