// Clip files: any input either loads or is one content error, and a loaded clip samples.
#include "engine/anim/clip_library.h"
#include "input_file.h"

#include <nlohmann/json.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = skyfuzz::writeInput(data, size, ".json");
    sky::ClipLibrary library;
    if (library.tryLoadFile(file.string())) {
        return 0;
    }
    const auto root = nlohmann::json::parse(data, data + size, nullptr, false, true);
    for (const auto& entry : root["clips"]) {
        const sky::AnimationClip& clip = library.clip(entry["name"].get<std::string>());
        for (const sky::JointTrack& track : clip.tracks()) {
            for (const float t : {0.0f, clip.length() * 0.5f, clip.length()}) {
                // A track has keys in some of its channels, never none.
                if (!track.position.empty()) {
                    sky::AnimationClip::sample(track.position, t);
                }
                if (!track.rotation.empty()) {
                    sky::AnimationClip::sample(track.rotation, t);
                }
                if (!track.scale.empty()) {
                    sky::AnimationClip::sample(track.scale, t);
                }
            }
        }
    }
    return 0;
}
