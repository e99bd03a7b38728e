/*
 * Compares the pairs that a trigger broadphase finds with those from a plain check of every pair.
 * Arena keeps the same volumes in the broadphase and in a list, and changes them at random from a
 * fixed seed between comparisons. Both sides turn their result into sorted pairs, so the order of
 * finding does not count but a missing, extra or repeated pair does. A second, parameterised test
 * places two volumes by hand to pin down touching edges and very wide bounds.
 */
#include "engine/collision/trigger_broadphase.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using sky::Bounds;
using sky::TriggerBroadphase;
using sky::TriggerVolume;
using sky::Vec3;

using Pair = std::pair<const TriggerVolume*, const TriggerVolume*>;

// Puts the lower address first, so that (a, b) from one side and (b, a) from the other compare
// equal.
Pair ordered(const TriggerVolume* a, const TriggerVolume* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

// Every pair the rules let report, one by one.
std::vector<Pair> everyPair(const std::vector<TriggerVolume*>& volumes,
                            const sky::LayerMatrix& layers) {
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        // Starting after i visits each pair once and never pairs a volume with itself.
        for (std::size_t j = i + 1; j < volumes.size(); ++j) {
            const TriggerVolume& a = *volumes[i];
            const TriggerVolume& b = *volumes[j];
            // A pair counts when the layers meet, at least one side is a trigger, at least one has
            // a body, the bodies differ and the bounds overlap. Two statics fail because both
            // bodies are null, and a robot and its own hit volume fail because they share one.
            if ((layers.meets(a.layer) & sky::LayerMatrix::bitOf(b.layer)) != 0 &&
                (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body &&
                a.bounds.overlaps(b.bounds)) {
                pairs.push_back(ordered(&a, &b));
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<Pair> candidates(TriggerBroadphase& broadphase, const sky::LayerMatrix& layers) {
    std::vector<TriggerBroadphase::Candidate> found;
    broadphase.findCandidates(layers, found);
    std::vector<Pair> pairs;
    for (const auto& c : found) {
        pairs.push_back(ordered(c.first, c.second));
    }
    // Sorted but not stripped of duplicates, so a pair the broadphase reports twice makes the
    // comparison fail.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Takes half sizes: the floor below, centred at y = -0.5 with half height 0.5, spans -1 to 0.
Bounds box(Vec3 centre, Vec3 half) {
    return {centre - half, centre + half};
}

// An arena's worth of volumes that the broadphase keeps and a plain list beside it: a floor,
// walls and spawn pads that never move, robots with bodies of their own, and hundreds of
// shots and cores, all churned the way a round churns them.
struct Arena {
    // Builds 227 volumes: a floor, four walls, six pads, eight robots with a hit volume each, and
    // 200 shots and cores. The seed fixes the random sequence, so a failing frame can be run
    // again.
    explicit Arena(unsigned seed) : random(seed) {
        layers.set(kShots, kShots, false);
        layers.set(kShots, kCores, false);
        layers.set(kCores, kCores, false);
        for (int i = 0; i < 8; ++i) {
            bodies.push_back(&world.createObject("body" + std::to_string(i)));
        }
        add(box({0, -0.5f, 0}, {40, 0.5f, 40}), 0, false);
        for (float side : {-34.0f, 34.0f}) {
            add(box({side, 1.5f, 0}, {0.5f, 1.5f, 40}), 0, false);
            add(box({0, 1.5f, side}, {40, 1.5f, 0.5f}), 0, false);
        }
        for (int i = 0; i < 6; ++i) {
            add(box(somewhere(0.0f), Vec3(2.0f)), 0, true);
        }
        for (int i = 0; i < 8; ++i) {
            // The reference stays good through the next add(), because store holds each volume by
            // pointer. The body is set only after add() has handed the volume over, so the
            // broadphase has to notice a body that arrives later.
            TriggerVolume& robot = add(box(somewhere(1.0f), {0.6f, 1.0f, 0.6f}), 0, false);
            robot.body = bodies[std::size_t(i)];
            // its hit volume, a trigger on the same body
            add(robot.bounds, 0, true).body = robot.body;
        }
        // Every seventh volume from 0 to 196 is a core, which makes 29 cores and 171 shots, with
        // 25 volumes to each of the eight bodies.
        for (int i = 0; i < 200; ++i) {
            add(box(somewhere(0.6f), Vec3(0.2f)), i % 7 == 0 ? kCores : kShots, true).body =
                bodies[std::size_t(i) % bodies.size()];
        }
    }

    TriggerVolume& add(Bounds bounds, int layer, bool trigger) {
        // Each volume gets its own allocation, so the pointers held by live and the broadphase
        // survive when store grows.
        TriggerVolume& v = *store.emplace_back(std::make_unique<TriggerVolume>());
        v.bounds = bounds;
        v.layer = layer;
        v.trigger = trigger;
        broadphase.add(v);
        live.push_back(&v);
        return v;
    }
    // Freed at once, as a collider's entry can be: the broadphase must not look at it again.
    void remove(std::size_t i) {
        // The order matters: the broadphase lets go while the volume still exists, store then
        // frees it by looking up live[i], and only after that may the entry in live be erased.
        broadphase.remove(*live[i]);
        std::erase_if(store, [&](const auto& v) { return v.get() == live[i]; });
        live.erase(live.begin() + std::ptrdiff_t(i));
    }

    Vec3 somewhere(float height) {
        std::uniform_real_distribution<float> across(-36.0f, 36.0f);
        // Braces evaluate from left to right, so x is always drawn before z and a seed gives the
        // same places again.
        return {across(random), height, across(random)};
    }

    // One frame of a round: everything that moves moves, and now and then a volume leaves,
    // comes in, changes layer, gains or loses its body, or a static one is moved.
    void churn() {
        std::uniform_real_distribution<float> step(-0.4f, 0.4f);
        std::uniform_int_distribution<int> dice(0, 99);
        for (TriggerVolume* v : live) {
            // Each volume with a body draws its own step, even when several share that body, so a
            // robot and its hit volume drift apart.
            if (v->body) {
                const Vec3 by(step(random), 0.0f, step(random));
                v->bounds = {v->bounds.min + by, v->bounds.max + by};
            }
        }
        // One roll picks at most one extra change; from 40 to 94 there is movement alone. A roll
        // of 30 to 34 that lands on a volume with a body falls through to the next branch and
        // moves that volume to layer 40.
        const int roll = dice(random);
        std::uniform_int_distribution<std::size_t> pick(0, live.size() - 1);
        // May be the very volume that remove() frees below, so no branch touches it after a
        // removal.
        TriggerVolume& some = *live[pick(random)];
        if (roll < 10) {
            remove(pick(random));
        } else if (roll < 20) {
            add(box(somewhere(0.6f), Vec3(0.2f)), kShots, true).body = bodies[0];
        } else if (roll < 25) {
            some.layer = some.layer == kShots ? 0 : kShots;
        } else if (roll < 30) {
            some.body = some.body ? nullptr : bodies[1];
        } else if (roll < 35 && !some.body) {
            some.bounds = box(somewhere(0.5f), {3.0f, 1.0f, 0.5f});
        } else if (roll < 37) {
            some.layer = 40; // outside the matrix: meets everything
        } else if (roll < 40) {
            // Rolls 37 and 39 keep shots and cores apart and 38 lets them meet, so the matrix
            // itself changes between searches.
            layers.set(kShots, kCores, roll == 38);
        } else if (roll >= 95) {
            // a busy frame of a pool: a burst of shots out and in
            for (int i = 0; i < 12; ++i) {
                // Each removal is followed by an add, so the count is back to what pick was built
                // for at every turn of the loop.
                remove(pick(random) % live.size());
                add(box(somewhere(0.6f), Vec3(0.2f)), kShots, true).body = bodies[2];
            }
        }
    }

    static constexpr int kShots = 8;
    static constexpr int kCores = 9;

    std::mt19937 random;
    sky::World world;
    std::vector<sky::SceneObject*> bodies;
    std::vector<std::unique_ptr<TriggerVolume>> store;
    std::vector<TriggerVolume*> live;
    sky::LayerMatrix layers;
    // Declared after store, so it is destroyed first, while the volumes it was given still exist.
    TriggerBroadphase broadphase;
};

TEST(TriggerBroadphase, FindsExactlyThePairsThatCouldReportFrameAfterFrame) {
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Arena arena(seed);
        for (int frame = 0; frame < 300; ++frame) {
            // Compared before the first churn, so frame 0 checks the arena as built. A mismatch
            // ends the test at once, and the trace names the seed and frame.
            ASSERT_EQ(candidates(arena.broadphase, arena.layers),
                      everyPair(arena.live, arena.layers))
                << "frame " << frame;
            arena.churn();
        }
    }
}

// A side that "moves" is simply given a body; nothing changes place during the test.
struct PairCase {
    const char* name;
    Bounds a;
    Bounds b;
    bool aMoves;
    bool bMoves;
    bool reported;
};

// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class TwoVolumes : public ::testing::TestWithParam<PairCase> {};

// The edges of the search: a long static beside a mover, touching edges, a mover wider than
// the one it starts behind.
TEST_P(TwoVolumes, ReportOnlyWhenTheirBoundsTouch) {
    const PairCase& c = GetParam();
    sky::World world;
    sky::LayerMatrix layers;
    // One trigger, one plain volume and a shared layer leave only bodies and bounds to decide the
    // result.
    TriggerVolume a{c.a, c.aMoves ? &world.createObject("a") : nullptr, 0, true};
    TriggerVolume b{c.b, c.bMoves ? &world.createObject("b") : nullptr, 0, false};
    TriggerVolume farAway{box({500, 0, 0}, Vec3(1.0f)), &world.createObject("far"), 0, true};
    TriggerBroadphase broadphase;
    // The distant volume goes in first and the pair after it, so the order of adding is not the
    // order along x. It is a trigger with a body, but it overlaps neither and must not appear.
    for (TriggerVolume* v : {&farAway, &b, &a}) {
        broadphase.add(*v);
    }
    const std::vector<Pair> expected =
        c.reported ? std::vector<Pair>{ordered(&a, &b)} : std::vector<Pair>{};
    EXPECT_EQ(candidates(broadphase, layers), expected);
}

// Touching counts: the first mover's underside and the floor's top are both at y = 0, while a gap
// of 0.1 or even 0.001 does not count. The wide mover spans x from -30 to 10 and meets a box at 9
// to 10, although it starts 39 units before it. The two statics fill the same space and stay
// silent for want of a body.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoVolumes,
    ::testing::Values(PairCase{"MoverOnALongFloor", box({0, 0.5f, 0}, Vec3(0.5f)),
                               box({0, -0.5f, 0}, {40, 0.5f, 40}), true, false, true},
                      PairCase{"MoverAboveALongFloor", box({0, 0.6f, 0}, Vec3(0.5f)),
                               box({0, -0.5f, 0}, {40, 0.5f, 40}), true, false, false},
                      PairCase{"MoverTouchingAWallEnd", box({41, 0, 0}, Vec3(1.0f)),
                               box({0, 0, 0}, {40, 1, 1}), true, false, true},
                      PairCase{"WideMoverStartingFarBehind", box({-10, 0, 0}, {20, 1, 1}),
                               box({9.5f, 0, 0}, Vec3(0.5f)), true, true, true},
                      PairCase{"StaticAtTheFarEndOfAWideMover", box({-10, 0, 0}, {20, 1, 1}),
                               box({9.5f, 0, 0}, Vec3(0.5f)), true, false, true},
                      PairCase{"MoversApartByAHair", box({0, 0, 0}, Vec3(1.0f)),
                               box({2.001f, 0, 0}, Vec3(1.0f)), true, true, false},
                      PairCase{"TwoStaticsNeverReport", box({0, 0, 0}, Vec3(1.0f)),
                               box({0, 0, 0}, Vec3(1.0f)), false, false, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
