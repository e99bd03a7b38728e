#pragma once

#include <string>

namespace sky {

// A sound clip of the content, as the world's clip library loaded it. Cheap to copy; valid
// while its world lives. A default-made clip is none and plays nothing.
class AudioClip {
public:
    AudioClip() = default;

    explicit operator bool() const { return m_name != nullptr; }
    const std::string& name() const;
    int handle() const { return m_handle; } // the audio device's; 0 when it could not load it

private:
    friend class AudioClipLibrary;
    AudioClip(const std::string* name, int handle) : m_name(name), m_handle(handle) {}

    const std::string* m_name = nullptr; // owned by the library
    int m_handle = 0;
};

} // namespace sky
