/*
 * Times three slices of a drawn frame: a full frame of props through GL, the frame and its draw
 * list with no window opened, and a bare clear and swap. The first two build the same scene, so
 * their difference is roughly what submission and presenting cost. The drawing benchmarks open a
 * window, make a renderer on its GL surface and turn vsync off before they measure. A window or
 * renderer that can't be had skips that benchmark with an error.
 */
#include "core/maths.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "gl/gl_renderer.h"
#include "platform/platform.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "sdl/desktop_gl_surface.h"
#include "sdl/sdl_window.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 300;

// The order matters: buildProps gives meshes 2k and 2k+1 material k, so moving an entry also
// changes its shader and colour.
std::vector<std::shared_ptr<const sky::Mesh>> tenMeshes() {
    using sky::Mesh;
    return {Mesh::box(sky::Vec3(0.8f)),
            Mesh::roundedBox(sky::Vec3(0.9f, 0.7f, 0.9f), 0.2f),
            Mesh::sphere(0.45f),
            Mesh::sphere(0.3f, 8, 6),
            Mesh::cylinder(0.35f, 0.9f),
            Mesh::capsule(0.3f, 1.0f),
            Mesh::cone(0.4f, 0.9f),
            Mesh::plane(sky::Vec2(0.9f)),
            Mesh::box(sky::Vec3(1.2f, 0.3f, 0.5f)),
            Mesh::cylinder(0.15f, 1.1f, 8)};
}

// One material per pair of meshes. The first three use the toon shader and the last two the unlit
// one, so meshes 0 to 5 are toon and 6 to 9 unlit.
std::vector<std::shared_ptr<sky::Material>> fiveMaterials() {
    std::vector<std::shared_ptr<sky::Material>> materials;
    const std::array<sky::Color, 5> colours{{{1.0f, 0.45f, 0.3f, 1.0f},
                                             {0.35f, 0.55f, 0.95f, 1.0f},
                                             {1.0f, 0.88f, 0.3f, 1.0f},
                                             {0.35f, 1.0f, 0.75f, 1.0f},
                                             {0.75f, 0.45f, 1.0f, 1.0f}}};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto m = sky::Material::create(i < 3 ? "Customizado/Toon Bump Specular"
                                             : "Customizado/BG_Unlit_texture_color");
        m->setColour(colours[i]);
        materials.push_back(std::move(m));
    }
    return materials;
}

// Rows of props in front of the camera, each mesh with the material its kind of part has.
void buildProps(sky::World& world) {
    world.render().settings().fog = true;
    world.render().settings().fogEnd = 60.0f;
    sky::SceneObject& camera = world.createObject("Main Camera");
    camera.transform().setPosition(sky::Vec3(0.0f, 12.0f, -16.0f));
    camera.transform().lookAt(sky::Vec3(0.0f, 0.0f, 6.0f));
    camera.addComponent<sky::Camera>();
    world.createObject("Directional Light")
        .addComponent<sky::Light>()
        .transform()
        .setRotation(sky::euler(50.0f, -30.0f, 0.0f));

    const auto meshes = tenMeshes();
    const auto materials = fiveMaterials();
    for (int i = 0; i < kObjects; ++i) {
        // Meshes repeat every 10 props and rows hold 20, so a column has the same mesh all the way
        // back and each mesh is used 30 times.
        const std::size_t mesh = std::size_t(i) % meshes.size();
        sky::SceneObject& o = world.createObject("prop_" + std::to_string(i));
        // Fifteen rows of 20, with x from -14 to 12.6 and z from 0 to 19.6. Prop 47 stands at x =
        // (7 - 10) * 1.4 = -4.2 and z = 2 * 1.4 = 2.8, with mesh 7 and material 3.
        o.transform().setPosition(sky::Vec3(float(i % 20 - 10) * 1.4f, 0.5f, float(i / 20) * 1.4f));
        // 37 shares no factor with 360, so no two of the 300 props have the same yaw; prop 47 gets
        // 1739 % 360 = 299 degrees.
        o.transform().setEulerAngles(sky::Vec3(0.0f, float(i * 37 % 360), 0.0f));
        o.addComponent<sky::MeshRenderer>(meshes[mesh], materials[mesh / 2]);
    }
}

// One drawn and presented frame of 300 objects: the world's frame, the draw list and the
// GL submission, on a hidden window.
void BM_RenderFrame(benchmark::State& state) {
    sky::WindowOptions options;
    options.hidden = true;
    options.samples = 0;
    auto window = sky::SdlWindow::open(options);
    std::unique_ptr<sky::GlRenderer> renderer =
        window ? sky::GlRenderer::create(sky::desktopGlSurface(*window)) : nullptr;
    if (!renderer) {
        state.SkipWithError("no OpenGL 3.3 window could be opened");
        return;
    }
    // With vsync on, the swap could wait for the display and the time would show its refresh rate
    // instead of the work.
    window->setVsync(false);
    // Taken before the move below, which leaves the pointer null; the renderer itself stays at the
    // same address, so the counter can still be read at the end.
    sky::GlRenderer& device = *renderer;
    sky::Platform platform = sky::makeHeadlessPlatform({});
    platform.renderer = std::move(renderer);
    sky::World world(std::move(platform));
    buildProps(world);
    for (int warm = 0; warm < 10; ++warm) { // uploads and shader compiles happen here
        world.step(1.0f / 60.0f);
        window->swap();
    }
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        window->swap();
    }
    // Read once after the loop, so it is the count of the last frame, not a sum.
    state.counters["draw_calls"] = double(device.drawCallsLastFrame());
    state.counters["objects"] = kObjects;
}

// Our share of that frame without any driver: the world's frame and its draw list. On
// software GL the driver's vertex work dwarfs it, so this is the figure to watch.
void BM_DrawListOnly(benchmark::State& state) {
    sky::World world;
    buildProps(world);
    // One step outside the timing, so first-frame work isn't measured.
    world.step(1.0f / 60.0f);
    std::size_t batches = 0;
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        // The main camera is looked up in each iteration, so that search is part of the time.
        const sky::DrawList& list = world.render().buildDrawList(sky::Camera::main(world));
        batches = list.opaque.size();
        benchmark::DoNotOptimize(&list);
    }
    state.counters["opaque_batches"] = double(batches);
    state.counters["objects"] = kObjects;
}

// The floor under every drawn frame: the game's window (shown, 1280x720, no multisampling,
// as the game opens it) cleared by the renderer, with no camera and so nothing drawn, and
// presented.
void BM_ClearAndSwap(benchmark::State& state) {
    sky::WindowOptions options;
    options.samples = 0;
    auto window = sky::SdlWindow::open(options);
    std::unique_ptr<sky::GlRenderer> renderer =
        window ? sky::GlRenderer::create(sky::desktopGlSurface(*window)) : nullptr;
    if (!renderer) {
        state.SkipWithError("no OpenGL 3.3 window could be opened");
        return;
    }
    window->setVsync(false);
    const sky::DrawList nothing;
    for (auto _ : state) {
        renderer->render(nothing);
        window->swap();
    }
}

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawListOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // This guards the whole program, so BM_DrawListOnly is skipped too, though it opens no window.
    // The exit code is 0, so a machine with no display doesn't count as a failure.
    if (!std::getenv("DISPLAY")) {
        std::printf("bench_render: skipped: drawing needs a GL context and DISPLAY is not set "
                    "(try xvfb-run)\n");
        return 0;
    }
    // Must come before the run: it reads the benchmark flags, such as the filter, from the command
    // line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
