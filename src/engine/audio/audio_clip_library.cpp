/*
 * Turns clip names into handles of the audio device through a cache by name. Only a name's first
 * lookup checks the path and the file and loads it; later ones return from the map.
 */
#include "engine/audio/audio_clip_library.h"

#include "core/log.h"
#include "engine/content/content_path.h"
#include "platform/audio_device.h"

namespace sky {

namespace {

const std::string kNoName;

} // namespace

const std::string& AudioClip::name() const {
    return m_name ? *m_name : kNoName;
}

AudioClipLibrary::AudioClipLibrary(AudioDevice* device, std::filesystem::path folder)
    : m_device(device), m_folder(std::move(folder)) {}

AudioClip AudioClipLibrary::clip(std::string_view name) {
    if (const auto it = m_handles.find(name); it != m_handles.end()) {
        return AudioClip(&it->first, it->second);
    }
    const std::optional<std::filesystem::path> inside = contentPathInside(m_folder, name);
    if (!inside && !name.empty()) {
        contentError("sound clip \"" + std::string(name) + "\" lies outside " + m_folder.string());
    }
    // An empty name without a path falls back to the folder itself, which is no regular file, so
    // it is reported as not found.
    const std::filesystem::path file = inside.value_or(m_folder);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        contentError("sound clip \"" + std::string(name) + "\" not found in " + m_folder.string());
    }
    // A clip the device cannot decode plays as silence; the device has said why.
    const int handle = m_device ? m_device->loadClip(file) : 0;
    // The clip points at the map's own key, which std::map never moves. A handle of 0 is cached
    // too, so a failed load isn't retried.
    const auto it = m_handles.emplace(std::string(name), handle).first;
    return AudioClip(&it->first, it->second);
}

} // namespace sky
