#pragma once

#include "core/types.h"

namespace sky {

struct DrawList;

// What every program of one frame shares, in linear light.
struct GlFrame {
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraRight{kRight};
    Vec3 cameraUp{kUp};
    Vec3 cameraForward{kForward};
    Vec3 lightDirection{0.0f, 1.0f, 0.0f}; // towards the light
    Vec3 lightColour{0.0f};                // × intensity
    Vec3 ambient{0.0f};
    Vec3 fog{0.0f}; // start, end, on
    Vec3 fogColour{0.0f};
    Mat4 projection{1.0f};
    int pixelHeight = 720;          // the camera's
    glm::ivec2 viewport{1280, 720}; // the drawable's, set by the renderer
    bool orthographic = false;
    float nearClip = 0.3f;
    bool countingFragments = false; // the overdraw view: see GlProgramSet

    static GlFrame from(const DrawList& list);
};

// Authored colours are sRGB; shading happens in linear light.
Vec4 linearColour(Color c);

} // namespace sky
