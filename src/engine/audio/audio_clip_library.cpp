/*
 * Turns clip names into device handles through a map that only grows, so the name pointer inside
 * each AudioClip, which aims at a map key, stays good while later names are added.
 */
#include "engine/audio/audio_clip_library.h"

#include "platform/audio_device.h"
#include "platform/content_path.h"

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
    const std::filesystem::path checked = file(name);
    // A clip the device cannot decode plays as silence; the device has said why.
    const int handle = m_device ? m_device->loadClip(checked) : 0;
    // A handle of 0 is stored like any other, so a clip that failed to load is not tried again.
    const auto it = m_handles.emplace(std::string(name), handle).first;
    return AudioClip(&it->first, it->second);
}

std::filesystem::path AudioClipLibrary::file(std::string_view name) const {
    return contentFile(m_folder, name, "sound clip");
}

} // namespace sky
