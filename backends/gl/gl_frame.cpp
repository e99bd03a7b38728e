/*
 * Gathers a draw list's camera, light and settings into the values a frame's programs share, with
 * colours made linear on the way.
 */
#include "gl/gl_frame.h"

#include "platform/render/draw_list.h"

#include <cmath>

namespace sky {

Vec4 linearColour(Color c) {
    return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f), c.a};
}

GlFrame GlFrame::from(const DrawList& list) {
    GlFrame f;
    const CameraView& camera = list.camera;
    f.viewProjection = camera.viewProjection;
    f.projection = camera.projection;
    f.cameraPosition = camera.position;
    // The view matrix is indexed by column first, so these pick its rows 0 and 1, the camera's
    // axes in world space.
    f.cameraRight = Vec3(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    f.cameraUp = Vec3(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    f.cameraForward = camera.forward;
    f.pixelHeight = camera.pixelHeight;
    f.orthographic = camera.orthographic;
    f.nearClip = camera.nearClip;
    // Without a light the colour keeps its default of zero.
    if (list.hasLight) {
        f.lightDirection = -list.light.direction;
        f.lightColour = Vec3(linearColour(list.light.colour)) * list.light.intensity;
    }
    const RenderSettings& settings = list.settings;
    f.ambient = Vec3(linearColour(settings.ambientLight));
    f.fog = {settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f};
    f.fogColour = Vec3(linearColour(settings.fogColour));
    return f;
}

} // namespace sky
