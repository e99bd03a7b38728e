/*
 * Lists a label with the render scene while it is enabled, and counts changes to its text.
 */
#include "engine/render/text_label.h"

#include "engine/render/render_scene.h"
#include "engine/scene/world.h"

namespace sky {

void TextLabel::setText(std::string_view text) {
    // Equal text keeps its version, so repeated calls don't look like changes.
    if (text == m_text) {
        return;
    }
    m_text.assign(text);
    ++m_textVersion;
}

bool TextLabel::visible() const {
    return isActiveAndEnabled() && !m_text.empty() && colour.a > 0.0f;
}

void TextLabel::engineEnabled() {
    world().render().add(*this);
}

void TextLabel::engineDisabled() {
    world().render().remove(*this);
}

} // namespace sky
