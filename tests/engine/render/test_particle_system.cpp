/*
 * Checks what a game can observe of a particle system: counts, playing state, particle positions,
 * size and alpha, and its effect on the random sequence and the heap. Each case builds its effects
 * through addEffect(), moves time on with advance() or step(), then reads the particles. The
 * fixture's flag selects whether the world counts as drawn every frame, and the same expectations
 * must hold both ways. Because a headless system catches up when it is looked at, reading
 * particleCount() or particles() is part of the flow of control, and some cases read in the middle
 * for that reason.
 */
#include "core/heap_allocations.h"
#include "core/maths.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using sky::ParticleSystem;
using sky::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// Every case runs twice: with a renderer's once-a-frame update and headless, where a system
// only catches up when looked at. What the game can observe must not tell them apart.
class ParticleSystemTest : public testing::TestWithParam<bool> {
protected:
    // The mode is set before an effect exists, so a system spends its whole life under one way of
    // updating.
    ParticleSystemTest() { world.render().setDrawnEveryFrame(GetParam()); }

    // An effect on an inactive object, set up and then shown, as the template loader does.
    ParticleSystem& addEffect(const std::function<void(ParticleSystem&)>& setUp,
                              Vec3 at = Vec3(0.0f)) {
        sky::SceneObject& object = world.createObject("effect");
        // With the object inactive, the system cannot begin playing on its default settings before
        // setUp has replaced them.
        object.setActive(false);
        object.transform().setPosition(at);
        ParticleSystem& system = object.addComponent<ParticleSystem>();
        setUp(system);
        // Activation starts the effect at once: a burstOfFive system already counts five particles
        // here, with no frame stepped.
        object.setActive(true);
        return system;
    }

    sky::World world;
};

INSTANTIATE_TEST_SUITE_P(DrawnOrHeadless, ParticleSystemTest, testing::Bool(),
                         [](const auto& param) { return param.param ? "Drawn" : "Headless"; });

// The particles live 0.3 s within a cycle of 0.5 s, which leaves a gap where none are alive but
// the system still plays. Tests that need other times call this first and override the fields
// afterwards.
void burstOfFive(ParticleSystem& p) {
    p.looping = false;
    p.duration = 0.5f;
    p.emissionRate = 0.0f;
    p.burstCount = 5;
    p.startLifetime = 0.3f;
    p.startSpeed = 0.0f;
}

TEST_P(ParticleSystemTest, ABurstLivesItsLifetimeAndTheCycleEnds) {
    ParticleSystem& burst = addEffect(burstOfFive);
    EXPECT_EQ(burst.particleCount(), 5) << "the burst leaves at once";
    world.advance(0.2f);
    EXPECT_EQ(burst.particleCount(), 5);
    EXPECT_TRUE(burst.isEmitting());
    // At 0.4 s the particles are past their 0.3 s lifetime, while the 0.5 s cycle has 0.1 s left.
    world.advance(0.2f);
    EXPECT_EQ(burst.particleCount(), 0);
    EXPECT_TRUE(burst.isPlaying()) << "the cycle still runs";
    world.advance(0.2f);
    EXPECT_FALSE(burst.isEmitting());
    // Emission has ended at 0.6 s, but isPlaying() is only required to be false after one more
    // frame.
    world.step(kFrame);
    EXPECT_FALSE(burst.isPlaying());
}

TEST_P(ParticleSystemTest, AStreamSettlesAtRateTimesLifetimeAndRunsOutWhenStopped) {
    ParticleSystem& stream = addEffect([](ParticleSystem& p) {
        // 20 particles a second living 0.5 s settle at 20 * 0.5 = 10. The cap of 100 is far above
        // that, so it cannot shape the result.
        p.emissionRate = 20.0f;
        p.startLifetime = 0.5f;
        p.setMaxParticles(100);
    });
    world.advance(10.0f);
    EXPECT_NEAR(stream.particleCount(), 10, 1);
    stream.stop();
    EXPECT_GT(stream.particleCount(), 0) << "live particles run out their lives";
    // 0.6 s outlasts the 0.5 s lifetime, so even a particle born just before stop() is gone.
    world.advance(0.6f);
    EXPECT_EQ(stream.particleCount(), 0);
    EXPECT_FALSE(stream.isPlaying());
}

TEST_P(ParticleSystemTest, ALongStretchEndsAsFrameByFrameWould) {
    ParticleSystem& burst = addEffect(burstOfFive);
    ParticleSystem& glow = addEffect([](ParticleSystem& p) {
        p.emissionRate = 0.0f;
        p.burstCount = 1;
        // Lifetime equals cycle length, so one burst dies about when the next leaves. At the
        // boundary both may count, hence one or two particles below and a cap of 2.
        p.duration = 1.0f;
        p.startLifetime = 1.0f;
        p.setMaxParticles(2);
    });
    world.advance(10.0f);
    EXPECT_EQ(burst.particleCount(), 0);
    EXPECT_FALSE(burst.isEmitting());
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_TRUE(glow.isEmitting());
    EXPECT_GE(glow.particleCount(), 1) << "each cycle's burst lives until the next";
    EXPECT_LE(glow.particleCount(), 2);
}

TEST_P(ParticleSystemTest, MaxParticlesCapsTheStreamAndCuttingItRemovesTheExtra) {
    ParticleSystem& stream = addEffect([](ParticleSystem& p) {
        p.emissionRate = 100.0f;
        // In the one second below, 100 particles are due and none reaches its 5 s lifetime, so the
        // cap alone holds the count at 8.
        p.startLifetime = 5.0f;
        p.setMaxParticles(8);
    });
    world.advance(1.0f);
    EXPECT_EQ(stream.particleCount(), 8);
    // The cut takes effect inside the call: no time passes before the count is read.
    stream.setMaxParticles(3);
    EXPECT_EQ(stream.particleCount(), 3);
    EXPECT_EQ(stream.particles().size(), 3u);
}

// Crossing the room a system holds inside itself moves its live particles elsewhere.
TEST_P(ParticleSystemTest, RaisingMaxParticlesKeepsTheLiveOnesAndMakesRoom) {
    struct Case {
        const char* name;
        int from;
        int to;
    };
    for (const Case& c : {Case{"within the inline room", 4, 8}, Case{"out of it", 6, 30},
                          Case{"beyond it", 20, 40}}) {
        SCOPED_TRACE(c.name);
        ParticleSystem& stream = addEffect([&c](ParticleSystem& p) {
            // 200 a second for 0.2 s makes 40, enough to fill the largest starting cap of 20, and
            // the later 0.3 s offers 60 more to reach the new cap. The 10 s lifetime keeps deaths
            // out of the comparison.
            p.emissionRate = 200.0f;
            p.startLifetime = 10.0f;
            p.shapeAngle = 60.0f;
            p.setMaxParticles(c.from);
        });
        world.advance(0.2f);
        ASSERT_EQ(stream.particleCount(), c.from);
        // A copy is needed because changing the cap may move the particles, which would leave a
        // view of the old ones dangling.
        const std::vector<sky::Particle> before(stream.particles().begin(),
                                                stream.particles().end());
        stream.setMaxParticles(c.to);
        ASSERT_EQ(stream.particles().size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(stream.particles()[i].position, before[i].position) << i;
            EXPECT_EQ(stream.particles()[i].size, before[i].size) << i;
        }
        world.advance(0.3f);
        EXPECT_EQ(stream.particleCount(), c.to);
    }
}

TEST_P(ParticleSystemTest, HidingClearsAndShowingStartsAfresh) {
    ParticleSystem& burst = addEffect(burstOfFive);
    burst.sceneObject().setActive(false);
    EXPECT_EQ(burst.particleCount(), 0);
    // Two seconds exceed both the lifetime and the cycle, so a system that kept counting while
    // hidden would have nothing left to show.
    world.advance(2.0f);
    burst.sceneObject().setActive(true);
    EXPECT_EQ(burst.particleCount(), 5) << "time spent hidden does not age the new burst";
    world.advance(0.2f);
    EXPECT_EQ(burst.particleCount(), 5);
}

TEST_P(ParticleSystemTest, WorldParticlesStayBehindWhileLocalOnesFollowEvenWhilePaused) {
    const auto still = [](sky::SimulationSpace space) {
        // The space is captured by value because this lambda runs inside addEffect(), after the
        // outer call and its parameter are gone.
        return [space](ParticleSystem& p) {
            burstOfFive(p);
            p.startLifetime = 10.0f;
            p.duration = 10.0f;
            p.simulationSpace = space;
        };
    };
    ParticleSystem& trail = addEffect(still(sky::SimulationSpace::World), {1, 0, 0});
    ParticleSystem& halo = addEffect(still(sky::SimulationSpace::Local), {1, 0, 0});
    world.step(kFrame);
    // With time stopped no particle can move by simulation, so a change in position can come only
    // from the object being moved.
    world.setTimeScale(0.0f);
    world.step(kFrame);
    for (ParticleSystem* system : {&trail, &halo}) {
        system->transform().setPosition({4, 0, 0});
    }
    world.step(kFrame);
    for (const sky::Particle& p : trail.particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    }
    for (const sky::Particle& p : halo.particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 4.0f);
    }
}

// A local glow sits on its object's origin, where the object's rotation does not matter;
// once its settings send particles off it, they must leave along the turned axes.
TEST_P(ParticleSystemTest, ALocalEffectTurnsWithItsObjectOnceParticlesLeaveItsOrigin) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> change;
    };
    const Case cases[] = {
        {"speed", [](ParticleSystem& p) { p.startSpeed = 2.0f; }},
        {"gravity and speed",
         [](ParticleSystem& p) {
             p.gravity = 0.1f;
             p.startSpeed = 2.0f;
         }},
        {"speed, then still again",
         [this](ParticleSystem& p) {
             // The speed must be in force for a stretch that is really simulated; without the read
             // below, a headless system would catch up later with the speed already back at 0.
             p.startSpeed = 2.0f;
             world.advance(0.3f);
             EXPECT_GT(p.particleCount(), 0); // looking brings a headless one up to date
             p.startSpeed = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& glow = addEffect([](ParticleSystem& p) {
            p.simulationSpace = sky::SimulationSpace::Local;
            p.emissionRate = 30.0f;
            p.startSpeed = 0.0f;
            // A zero angle removes the spread, so all sideways movement in z would come from using
            // the wrong axes.
            p.shapeAngle = 0.0f;
            p.startLifetime = 10.0f;
            p.setMaxParticles(64);
        });
        glow.transform().setRotation(sky::euler(0.0f, 90.0f, 0.0f)); // forward is +X
        world.advance(0.2f);
        for (const sky::Particle& p : glow.particles()) {
            EXPECT_EQ(p.position, Vec3(0.0f));
        }
        c.change(glow);
        // At speed 2 the earliest of the new particles travels about 2 * 0.5 = 1 unit, twice what
        // the check on farthest asks for.
        world.advance(0.5f);
        float farthest = 0.0f;
        for (const sky::Particle& p : glow.particles()) {
            EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
            farthest = std::max(farthest, p.position.x);
        }
        EXPECT_GT(farthest, 0.5f) << "the new particles fly along the object's forward";
    }
}

// A trail of still particles keeps its drawn positions untouched from frame to frame; what
// sets particles moving afterwards must move those already alive as well as the new ones.
TEST_P(ParticleSystemTest, AStillTrailMovesOnceSomethingSetsItsParticlesGoing) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> change;
    };
    const Case cases[] = {
        {"gravity", [](ParticleSystem& p) { p.gravity = 1.0f; }},
        {"speed, then still again",
         [this](ParticleSystem& p) {
             p.startSpeed = 2.0f;
             world.advance(0.1f);
             EXPECT_GT(p.particleCount(), 0); // looking brings a headless one up to date
             p.startSpeed = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& trail = addEffect(
            [](ParticleSystem& p) {
                p.emissionRate = 30.0f;
                p.startSpeed = 0.0f;
                p.shapeAngle = 0.0f;
                // Nothing dies within the test, and at 30 a second the 64 places are not filled,
                // so the particles alive before the change are still there to be measured.
                p.startLifetime = 10.0f;
                p.setMaxParticles(64);
            },
            {2, 0, 0});
        world.advance(0.2f);
        for (const sky::Particle& p : trail.particles()) {
            EXPECT_EQ(p.position, Vec3(2, 0, 0));
        }
        c.change(trail);
        // Reads the particles anew on each call, which also brings a headless system up to date,
        // and returns the greatest distance from the emitter.
        const auto farthest = [&trail] {
            float most = 0.0f;
            for (const sky::Particle& p : trail.particles()) {
                most = std::max(most, glm::length(p.position - Vec3(2, 0, 0)));
            }
            return most;
        };
        world.advance(0.2f);
        const float before = farthest();
        EXPECT_GT(before, 0.1f);
        // In the second case the new particles are born still, so the farthest distance grows only
        // if those launched earlier keep their velocity.
        world.advance(0.2f);
        EXPECT_GT(farthest(), before + 0.1f) << "the particles set going keep going";
    }
}

// Carries its object in LateUpdate, as a rig that follows the player does.
class MovedInLateUpdate : public sky::Component {
public:
    Vec3 to{0.0f};
    void lateUpdate() override { transform().setPosition(to); }
};

TEST_P(ParticleSystemTest, AFrameEmitsFromWhereLateUpdateLeftTheEmitter) {
    ParticleSystem& stream = addEffect([](ParticleSystem& p) {
        // Two particles are due in each frame of 1/60 s, so the first frame emits too. Had it
        // emitted before lateUpdate() ran, its particles would lie at x = 0.
        p.emissionRate = 120.0f;
        p.startSpeed = 0.0f;
        p.startLifetime = 10.0f;
    });
    stream.sceneObject().addComponent<MovedInLateUpdate>().to = {5, 0, 0};
    for (int i = 0; i < 3; ++i) {
        world.step(kFrame);
    }
    ASSERT_GT(stream.particleCount(), 0);
    for (const sky::Particle& p : stream.particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 5.0f);
    }
}

TEST_P(ParticleSystemTest, SizeAndAlphaFadeOverTheLifetime) {
    ParticleSystem& burst = addEffect([](ParticleSystem& p) {
        burstOfFive(p);
        p.startLifetime = 1.0f;
        p.duration = 1.0f;
        p.startSize = 2.0f;
        // The end size is a factor on the start size: it runs from 2 to 2 * 0.5 = 1, giving 1.5 at
        // half life. Alpha runs from 0.8 to 0, giving 0.4.
        p.endSizeFactor = 0.5f;
        p.startColour = {1, 1, 1, 0.8f};
        p.endAlpha = 0.0f;
    });
    world.advance(0.5f);
    for (const sky::Particle& p : burst.particles()) {
        // Being one frame off changes the size by 1/60 = 0.017 and the alpha by 0.8/60 = 0.013,
        // which both tolerances allow.
        EXPECT_NEAR(p.size, 1.5f, 0.05f);
        EXPECT_NEAR(p.colour.a, 0.4f, 0.02f);
    }
}

TEST_P(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem& burst = addEffect([](ParticleSystem& p) {
        burstOfFive(p);
        p.gravity = 1.0f;
    });
    // An acceleration of 9.81 gives a fall of 0.31 in 0.25 s, while an acceleration of 1 would
    // give only 0.03, so the limit of -0.2 requires gravity to act as a multiplier.
    world.advance(0.25f);
    for (const sky::Particle& p : burst.particles()) {
        EXPECT_LT(p.position.y, -0.2f);
    }
}

TEST_P(ParticleSystemTest, EffectsLeaveTheGameRandomSequenceAlone) {
    sky::Random::seed(42);
    const float expected = sky::Random::value();
    // Seeding again puts the sequence back to its start. If the effect drew from it, the value
    // read at the end would no longer be the first one.
    sky::Random::seed(42);
    ParticleSystem& sparks = addEffect([](ParticleSystem& p) {
        p.emissionRate = 50.0f;
        p.burstCount = 10;
        p.shape = sky::EmitterShape::Sphere;
    });
    world.advance(0.5f);
    EXPECT_GT(sparks.particleCount(), 0);
    EXPECT_EQ(sky::Random::value(), expected);
}

TEST_P(ParticleSystemTest, SteadyStreamsAllocateNothing) {
    for (int i = 0; i < 50; ++i) {
        addEffect([](ParticleSystem& p) {
            p.emissionRate = 40.0f;
            p.startLifetime = 0.3f;
            // About 40 * 0.3 = 12 particles are alive at a time, below the cap of 16, so births
            // and deaths continue throughout the measured frames.
            p.setMaxParticles(16);
        });
    }
    // Setting up may allocate, so one second, over three lifetimes, lets the streams settle before
    // the counter is read.
    world.advance(1.0f);
    const std::size_t before = sky::heapAllocations();
    // 120 frames are two seconds, in which each stream replaces its particles several times over.
    for (int i = 0; i < 120; ++i) {
        world.step(kFrame);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace
