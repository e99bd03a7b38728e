#pragma once

#include "engine/anim/animation_clip.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The clips loaded from clip files (assets/clips/*.json), handed out by name. Clips keep
// their addresses for the library's lifetime, so clip players may hold on to them.
class ClipLibrary {
public:
    // Adds every clip of the file; a missing or malformed file, or a clip name seen before,
    // is a content error naming it.
    void loadFile(const std::string& path);
    // The same without stopping: the content error's message, if any. The clips read before
    // the error stay in the library.
    std::optional<std::string> tryLoadFile(const std::string& path);

    const AnimationClip& clip(std::string_view name) const; // content error when absent
    const AnimationClip* find(std::string_view name) const;
    std::size_t size() const { return m_clips.size(); }

private:
    void readFile(const std::string& path);

    std::vector<std::unique_ptr<AnimationClip>> m_clips;
};

} // namespace sky
