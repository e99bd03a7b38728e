/*
 * Sets the GL blend state for the next draws, with fragment counting taking precedence over the
 * mode.
 */
#include "gl/gl_blend.h"

#include "platform/render/blend_mode.h"

#include "gl/gl_api.h"

namespace sky {

void useBlend(BlendMode mode, bool countingFragments) {
    if (countingFragments) {
        glEnable(GL_BLEND);
        // Both factors are one, so each fragment adds its whole output whatever its alpha.
        glBlendFunc(GL_ONE, GL_ONE);
        return;
    }
    switch (mode) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        return;
    case BlendMode::AlphaBlend:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        return;
    }
}

} // namespace sky
