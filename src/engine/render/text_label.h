#pragma once

#include "core/types.h"
#include "engine/scene/component.h"
#include "platform/render/text_style.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

// Text placed in the 3D scene, in its object's XY plane and read from the -Z side (a camera
// looking along +Z at it sees it upright). The device rasterises it at the size it has on
// screen, so it stays crisp at any window size.
class TextLabel : public Component {
public:
    TextLabel() = default;
    explicit TextLabel(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; } // UTF-8, '\n' breaks lines
    void setText(std::string_view text);
    std::uint64_t textVersion() const { return m_textVersion; } // bumped when the text changes

    Color colour{};
    float characterSize = 0.1f; // height of a line in world units, before the object's scale
    float scale = 1.0f;         // the player's text size: drawn at characterSize × scale
    float lineSpacing = 1.0f;   // multiple of the line height
    // The room the block has, in the label's units; 0 is unbounded. Text that would not fit
    // is drawn smaller, so a longer language or a larger text size never spills out.
    Vec2 room{0.0f, 0.0f};
    TextAlignment alignment = TextAlignment::Left;
    TextAnchor anchor = TextAnchor::UpperLeft;
    int sortingOrder = 0;

    bool visible() const;

    void engineEnabled() override;
    void engineDisabled() override;

private:
    std::string m_text;
    std::uint64_t m_textVersion = 0;
};

} // namespace sky
