/*
 * Gathers figures for each frame and reduces them to percentiles in JSON. frame() runs once a
 * frame and gets the allocation count as the growth of a running heap counter since the mark left
 * by the previous call or by skipAllocationsSoFar(). The sample lists are reserved up front and
 * stop filling when full, so that recording adds no allocations of its own. summary() works on
 * copies and leaves the samples as they are.
 */
#include "app/frame_stats.h"

#include "core/heap_allocations.h"

#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/startup_phases.h"

#include <algorithm>

namespace skylorn {

namespace {

// 36000 frames, ten minutes at 60 a second.
constexpr std::size_t kReservedFrames = 60 * 60 * 10; // ten minutes without regrowing

// Takes a copy because it sorts. The index is q times the count, rounded down and held to the last
// element: of 4 values p50 is the third and p99 the fourth.
template <class T> nlohmann::json Percentiles(std::vector<T> values) {
    if (values.empty()) {
        return nullptr;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
    };
    return {{"p50", at(0.50)}, {"p95", at(0.95)}, {"p99", at(0.99)}, {"max", values.back()}};
}

std::uint64_t BatchTriangles(const sky::MeshBatch& batch) {
    const auto& subMeshes = batch.mesh->subMeshes();
    // A sub-mesh index past the list means the batch draws the whole mesh. 36 indices drawn 10
    // times give 12 * 10 = 120 triangles.
    const std::uint64_t indices = batch.subMesh < subMeshes.size()
                                      ? subMeshes[batch.subMesh].indexCount
                                      : std::uint64_t(batch.mesh->indexCount());
    return indices / 3 * batch.instanceCount;
}

} // namespace

nlohmann::json FrameStats::Spread(std::vector<float> values) {
    return Percentiles(std::move(values));
}

FrameStats::FrameStats() {
    m_frameMs.reserve(kReservedFrames);
    m_drawCalls.reserve(kReservedFrames);
    m_triangles.reserve(kReservedFrames);
    m_allocations.reserve(kReservedFrames);
}

void FrameStats::frame(double realSeconds, int drawCalls, std::uint64_t triangles) {
    const std::uint64_t allocations = sky::heapAllocations();
    const std::uint64_t thisFrame = allocations - m_allocationsBefore;
    m_allocationsBefore = allocations;
    // Set before the test for full lists, so the on-screen figures keep moving after recording has
    // stopped.
    m_lastMs = realSeconds * 1000.0;
    m_lastDraws = drawCalls;
    if (m_frameMs.size() == m_frameMs.capacity()) {
        return; // a very long run keeps its first ten minutes
    }
    m_frameMs.push_back(float(m_lastMs));
    m_drawCalls.push_back(drawCalls);
    m_triangles.push_back(triangles);
    // The size already includes this frame, so the first one kept is the 121st. The first
    // difference, counted from zero, covers all earlier allocations and is dropped here; a run of
    // 120 frames or fewer reports null.
    if (m_frameMs.size() > std::size_t(kSettlingFrames)) {
        m_allocations.push_back(std::uint32_t(std::min<std::uint64_t>(thisFrame, UINT32_MAX)));
    }
}

void FrameStats::skipAllocationsSoFar() {
    m_allocationsBefore = sky::heapAllocations();
}

nlohmann::json FrameStats::summary(const sky::StartupPhases& startup) const {
    // Made an object at once, so that no phases give {} and not null.
    nlohmann::json phases = nlohmann::json::object();
    for (const sky::StartupPhases::Phase& phase : startup.phases()) {
        phases[phase.name] = phase.milliseconds;
    }
    return {{"frame_ms", Percentiles(m_frameMs)},
            {"draw_calls", Percentiles(m_drawCalls)},
            {"triangles", Percentiles(m_triangles)},
            {"steady_allocations", Percentiles(m_allocations)},
            {"startup_ms", phases}};
}

std::uint64_t FrameStats::Triangles(const sky::DrawList& list) {
    std::uint64_t triangles = 0;
    for (const auto* batches : {&list.opaque, &list.transparent}) {
        for (const sky::MeshBatch& batch : *batches) {
            triangles += BatchTriangles(batch);
        }
    }
    for (const sky::ShadowBatch& batch : list.shadowBatches) {
        triangles += batch.mesh->indexCount() / 3 * batch.instanceCount;
    }
    for (const sky::TextRun& run : list.texts) {
        triangles += 2u * run.charCount;
    }
    return triangles + 2u * (list.sprites.size() + list.particles.size());
}

} // namespace skylorn
