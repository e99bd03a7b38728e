#pragma once

#include "engine/collision/geometry_overlap.h"
#include "engine/collision/layer_matrix.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

class SceneObject;

// What the trigger pass knows of a collider; its owner keeps it up to date.
struct TriggerVolume {
    Bounds bounds;
    SceneObject* body = nullptr; // null for a static collider
    int layer = 0;
    bool trigger = false;
    std::size_t key = 0; // the broadphase's own: where the volume's key sits
};

// Which volumes could report triggers to each other: bounds that touch, layers that meet, a
// trigger on one side, a body on at least one side and two different bodies. The exact
// shapes are left to the caller.
//
// The volumes are kept in groups, each sorted along x: the movers by layer, then the statics.
// A layer's movers sweep one another when the layer meets itself. Otherwise a volume looks
// into a group from its own left edge, less the group's widest extent, to its right edge:
// each mover of the smaller of two groups that meet, and each static, as statics never
// report one another. The long statics, floors and walls, would find every mover between
// those edges, so they go through the bounds of runs of movers first, which they mostly miss.
class TriggerBroadphase {
public:
    struct Candidate {
        TriggerVolume* first;
        TriggerVolume* second;
    };

    TriggerBroadphase();

    void add(TriggerVolume& volume);
    // At once, however many volumes there are: the key is only marked, and the marked ones
    // leave at the next search.
    void remove(const TriggerVolume& volume);

    // Each candidate pair once, in no particular order.
    void findCandidates(const LayerMatrix& layers, std::vector<Candidate>& out);

private:
    // Movers by layer (0..31, then one for all the layers outside them), then the statics.
    static constexpr std::uint32_t kOtherLayers = 32;
    static constexpr std::uint32_t kStatics = 33;
    static constexpr std::size_t kGroups = 34;

    // A copy of the volume, so that sorting and sweeping read one array.
    struct Key {
        Bounds bounds;
        TriggerVolume* volume = nullptr;
        const SceneObject* body = nullptr;
        std::uint32_t group = 0;
        bool trigger = false;
    };
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    // A few movers of a group, consecutive along x, and their bounds.
    struct Run {
        Bounds bounds;
        Range keys;
    };

    void dropRemoved();
    void refresh();
    void sort();
    void gatherRuns();
    void sweepWithin(Range movers, std::vector<Candidate>& out) const;
    void findInGroup(const Key& key, std::uint32_t g, std::vector<Candidate>& out) const;
    void scan(const Key& key, std::size_t from, std::size_t end, std::vector<Candidate>& out) const;
    Range group(std::uint32_t g) const { return {m_groupStart[g], m_groupStart[g + 1]}; }

    std::vector<Key> m_keys; // by group, each group by bounds.min.x; removed ones without volume
    std::size_t m_sortedKeys = 0; // those in order at the last search; the ones added follow
    std::vector<Key> m_merged;    // the sort's other buffer
    bool m_removed = false;
    std::array<std::size_t, kGroups + 1> m_groupStart{};
    std::array<std::size_t, kGroups> m_groupSize{};
    std::array<std::uint32_t, kStatics> m_moverGroups{}; // the groups that have movers
    std::size_t m_moverGroupCount = 0;
    std::array<float, kStatics> m_widestInGroup{}; // the largest extent along x of its bounds
    std::array<Bounds, kStatics> m_groupBounds{};
    std::array<std::size_t, kStatics> m_firstRun{};
    std::vector<Run> m_runs;
};

} // namespace sky
