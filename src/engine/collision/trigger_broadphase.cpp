#include "engine/collision/trigger_broadphase.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace sky {

namespace {

constexpr std::size_t kReserved = 256;
// Short enough that a run a floor or a wall touches brings few movers to test one by one.
constexpr std::size_t kRun = 8;

// A group of movers is a layer's: its number, or past them all for the layers outside.
std::uint32_t groupBit(std::uint32_t group) {
    return LayerMatrix::bitOf(int(group));
}
std::uint32_t groupMeets(const LayerMatrix& layers, std::uint32_t group) {
    return layers.meets(int(group));
}

// Bounds that grow to hold others, and ignore the NaN of a broken one.
Bounds nothing() {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return {Vec3(kInf), Vec3(-kInf)};
}
inline void grow(Bounds& b, const Bounds& with) {
    for (int axis = 0; axis < 3; ++axis) {
        // The running value goes first because `std::min` and `std::max` return their first
        // argument when a comparison with NaN fails.
        b.min[axis] = std::min(b.min[axis], with.min[axis]);
        b.max[axis] = std::max(b.max[axis], with.max[axis]);
    }
}

} // namespace

TriggerBroadphase::TriggerBroadphase() {
    m_keys.reserve(kReserved);
    m_merged.reserve(kReserved);
    m_runs.reserve(kReserved / kRun + kStatics);
}

void TriggerBroadphase::add(TriggerVolume& volume) {
    Key key;
    key.volume = &volume;
    volume.key = m_keys.size();
    m_keys.push_back(key);
}

void TriggerBroadphase::remove(const TriggerVolume& volume) {
    assert(volume.key < m_keys.size() && m_keys[volume.key].volume == &volume);
    m_keys[volume.key].volume = nullptr;
    m_removed = true;
}

// The keys that stay keep their order, as if each removed one had been taken out at once.
void TriggerBroadphase::dropRemoved() {
    if (!m_removed) {
        return;
    }
    m_removed = false;
    std::size_t kept = 0;
    std::size_t keptSorted = 0;
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        const Key& key = m_keys[k];
        if (key.volume) {
            keptSorted += k < m_sortedKeys ? 1 : 0;
            key.volume->key = kept;
            m_keys[kept++] = key;
        }
    }
    m_keys.resize(kept);
    m_sortedKeys = keptSorted;
}

void TriggerBroadphase::findCandidates(const LayerMatrix& layers, std::vector<Candidate>& out) {
    out.clear();
    refresh();
    if (m_moverGroupCount == 0) {
        return; // nothing moves, so nothing can report
    }
    sort();
    gatherRuns();
    // Each layer against itself and every other it meets: shots and cores by the hundred
    // never look at one another.
    for (std::size_t i = 0; i < m_moverGroupCount; ++i) {
        const std::uint32_t g = m_moverGroups[i];
        if ((groupMeets(layers, g) & groupBit(g)) != 0) {
            sweepWithin(group(g), out);
        }
        for (std::size_t j = i + 1; j < m_moverGroupCount; ++j) {
            const std::uint32_t h = m_moverGroups[j];
            // Both directions are asked because the group of outside layers meets everything. If
            // layer 3 is cut off from all 32 layers, its own mask is 0, yet the outside group's
            // full mask still holds bit 3 and the pair is kept.
            if ((groupMeets(layers, g) & groupBit(h)) == 0 &&
                (groupMeets(layers, h) & groupBit(g)) == 0) {
                continue;
            }
            // The smaller group does the looking up, which costs one binary search per key: 3
            // movers against 200 take 3 searches.
            const bool gSmaller = m_groupSize[g] <= m_groupSize[h];
            const Range smaller = group(gSmaller ? g : h);
            for (std::size_t k = smaller.begin; k < smaller.end; ++k) {
                findInGroup(m_keys[k], gSmaller ? h : g, out);
            }
        }
    }
    const Range statics = group(kStatics);
    for (std::size_t k = statics.begin; k < statics.end; ++k) {
        const std::uint32_t meets = layers.meets(m_keys[k].volume->layer);
        for (std::size_t i = 0; i < m_moverGroupCount; ++i) {
            if ((meets & groupBit(m_moverGroups[i])) != 0) {
                findInGroup(m_keys[k], m_moverGroups[i], out);
            }
        }
    }
}

void TriggerBroadphase::refresh() {
    dropRemoved();
    m_groupSize.fill(0);
    m_widestInGroup.fill(0.0f);
    for (Key& key : m_keys) {
        const TriggerVolume& volume = *key.volume;
        key.bounds = volume.bounds;
        key.body = volume.body;
        key.trigger = volume.trigger;
        std::uint32_t g = kStatics;
        if (volume.body) {
            g = LayerMatrix::valid(volume.layer) ? std::uint32_t(volume.layer) : kOtherLayers;
            float& widest = m_widestInGroup[g];
            widest = std::max(widest, key.bounds.max.x - key.bounds.min.x);
        }
        key.group = g;
        ++m_groupSize[g];
    }
    m_moverGroupCount = 0;
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        m_groupStart[g + 1] = m_groupStart[g] + m_groupSize[g];
        if (g < kStatics && m_groupSize[g] > 0) {
            m_moverGroups[m_moverGroupCount++] = g;
        }
    }
}

// The keys sorted at the last search have barely moved since, so an insertion sort is close
// to a single pass over them. Keys added since, shots and cores by the dozen in a busy
// frame, would each travel back from the end through all the others: they are sorted
// apart and merged in.
void TriggerBroadphase::sort() {
    const auto before = [](const Key& a, const Key& b) {
        return a.group != b.group ? a.group < b.group : a.bounds.min.x < b.bounds.min.x;
    };
    for (std::size_t i = 1; i < m_sortedKeys; ++i) {
        if (!before(m_keys[i], m_keys[i - 1])) {
            continue;
        }
        const Key key = m_keys[i];
        std::size_t j = i;
        for (; j > 0 && before(key, m_keys[j - 1]); --j) {
            m_keys[j] = m_keys[j - 1];
        }
        m_keys[j] = key;
    }
    const auto added = m_keys.begin() + std::ptrdiff_t(m_sortedKeys);
    if (added != m_keys.end()) {
        std::sort(added, m_keys.end(), before);
        m_merged.resize(m_keys.size());
        std::merge(m_keys.begin(), added, added, m_keys.end(), m_merged.begin(), before);
        m_keys.swap(m_merged);
    }
    m_sortedKeys = m_keys.size();
    // The refresh has just read every volume, so telling each where its key now sits costs
    // little.
    for (std::size_t k = 0; k < m_keys.size(); ++k) {
        m_keys[k].volume->key = k;
    }
}

void TriggerBroadphase::gatherRuns() {
    m_runs.clear();
    for (std::size_t i = 0; i < m_moverGroupCount; ++i) {
        const std::uint32_t g = m_moverGroups[i];
        const Range movers = group(g);
        m_firstRun[g] = m_runs.size();
        Bounds all = nothing();
        for (std::size_t k = movers.begin; k < movers.end; k += kRun) {
            Run run{nothing(), {k, std::min(k + kRun, movers.end)}};
            for (std::size_t m = k; m < run.keys.end; ++m) {
                grow(run.bounds, m_keys[m].bounds);
            }
            grow(all, run.bounds);
            m_runs.push_back(run);
        }
        m_groupBounds[g] = all;
    }
}

void TriggerBroadphase::scan(const Key& key, std::size_t from, std::size_t end,
                             std::vector<Candidate>& out) const {
    // Keys are sorted by left edge, so the first one starting past this key's right edge ends the
    // scan.
    for (std::size_t k = from; k < end && m_keys[k].bounds.min.x <= key.bounds.max.x; ++k) {
        const Key& other = m_keys[k];
        if (key.bounds.overlaps(other.bounds) && (key.trigger || other.trigger) &&
            key.body != other.body) {
            out.push_back({key.volume, other.volume});
        }
    }
}

void TriggerBroadphase::sweepWithin(Range movers, std::vector<Candidate>& out) const {
    // Looking only at later keys gives each pair once and never pairs a key with itself.
    for (std::size_t i = movers.begin; i < movers.end; ++i) {
        scan(m_keys[i], i + 1, movers.end, out);
    }
}

// Those of the group that start within its widest extent before the key, a little further
// back so that rounding never drops one that touches, run by run.
void TriggerBroadphase::findInGroup(const Key& key, std::uint32_t g,
                                    std::vector<Candidate>& out) const {
    // These bounds are filled only for groups that have movers, which are the ones
    // `findCandidates` passes.
    if (!key.bounds.overlaps(m_groupBounds[g])) {
        return;
    }
    const Range movers = group(g);
    float from = key.bounds.min.x - m_widestInGroup[g];
    // A left edge of 5 and a widest extent of 2 start the search at 2.996 instead of 3.
    from -= 1.0e-3f * (1.0f + std::abs(from));
    std::size_t k = std::size_t(
        std::partition_point(m_keys.begin() + std::ptrdiff_t(movers.begin),
                             m_keys.begin() + std::ptrdiff_t(movers.end),
                             [from](const Key& other) { return other.bounds.min.x < from; }) -
        m_keys.begin());
    // Runs are counted from the group's start: with movers from key 10 and k at 21, (21 - 10) / 8
    // picks the second run, keys 18..25, and the scan begins inside it at 21. The loop condition
    // is checked before `m_runs` is read, so k at the group's end reads no run.
    for (std::size_t r = m_firstRun[g] + (k - movers.begin) / kRun;
         k < movers.end && m_keys[k].bounds.min.x <= key.bounds.max.x; ++r) {
        const Run& run = m_runs[r];
        if (key.bounds.overlaps(run.bounds)) {
            scan(key, k, run.keys.end, out);
        }
        k = run.keys.end;
    }
}

} // namespace sky
