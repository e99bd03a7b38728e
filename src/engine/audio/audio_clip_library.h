#pragma once

#include "engine/audio/audio_clip.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace sky {

class AudioDevice;

// The sound clips of the content folder by file name ("rocket01.ogg"), each loaded once, so
// looking one up again during play allocates nothing. A name without a file is a content
// error that names it.
class AudioClipLibrary {
public:
    AudioClipLibrary(AudioDevice* device, std::filesystem::path folder);

    AudioClip clip(std::string_view name);
    // The file a clip name gives, checked as clip() checks it but not loaded, so that what
    // content names can be checked when it is read, long before the sound first plays.
    std::filesystem::path file(std::string_view name) const;
    const std::filesystem::path& folder() const { return m_folder; }

private:
    AudioDevice* m_device; // null: clips are checked but never loaded
    std::filesystem::path m_folder;
    std::map<std::string, int, std::less<>> m_handles;
};

} // namespace sky
