/*
 * Checks how three chicks trail the character that leads them: when they are shown, how fast they
 * walk, how they turn and how their trot and peeping start. The fixture takes the stage's first
 * character, finds its chick group through the animation component and works on the group's
 * Pintinho_AI. Some tests call its update directly to hold the target points still, and need an
 * arena step first so that a frame time exists; the others step the whole world or toggle the
 * group.
 */
#include "player/Pintinho_AI.h"

#include "arena_control/InGame_Navigation.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "player/player_animations.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sky::Vec3;
using skylorn::DataHolder;
using skylorn::Pintinho_AI;

constexpr float kFrame = 1.0f / 60.0f;

// The arena's first round: character 1 leads the three chicks.
class Chicks : public testing::Test {
protected:
    // Everything is reached from the character, so the tests use the chicks the stage itself wired
    // up. The pointers are borrowed from the arena, which must outlive them.
    Chicks() {
        lead = arena.nav->playerChars.at(0);
        group = lead->component<skylorn::player_animations>().grupoPintinhos;
        chicks = &group->component<Pintinho_AI>();
    }

    // Chick i `distance` from its point, facing it, the point held still for one frame.
    float SpeedFrom(std::size_t i, float distance) {
        const Vec3 target = chicks->targetPoint[i]->transform().position();
        sky::Transform& chick = chicks->pintinhos[i]->transform();
        // Behind the point along z with an unrotated chick, which faces +z, so the whole step goes
        // straight at the target and its length is the pace.
        chick.setPosition(target - Vec3(0.0f, 0.0f, distance));
        chick.setRotation(sky::identityRotation());
        const Vec3 before = chick.position();
        // Called directly instead of stepping the world, which would also move the character and
        // its target points. The frame time is still the one from the last step, hence the
        // division by it below.
        chicks->update();
        return sky::distance(chick.position(), before) / arena.world.time().deltaTime;
    }

    skytest::StageBase arena;
    sky::SceneObject* lead = nullptr;
    sky::SceneObject* group = nullptr;
    Pintinho_AI* chicks = nullptr;
};

TEST_F(Chicks, FollowTheCharacterWhoseModelIsShown) {
    ASSERT_EQ(arena.shownModel(), 0);
    EXPECT_TRUE(group->activeInHierarchy());
    EXPECT_EQ(group->parent(), nullptr) << "the chicks walk the floor on their own";
    // The group has no parent, so it does not go inactive with the character by itself; it has to
    // be switched off explicitly.
    lead->setActive(false);
    EXPECT_FALSE(group->activeInHierarchy());
    for (sky::SceneObject* projector : chicks->shadowProjector) {
        // Looks at the projector's own flag, so being hidden through a parent would not be enough.
        EXPECT_FALSE(projector->activeSelf());
    }
}

struct Pace {
    const char* name;
    float distance;
    std::array<float, 3> speed; // of chicks 0, 1, 2
};

class ChickPace : public Chicks, public testing::WithParamInterface<Pace> {};

// Slowing as it nears its point: 1.25 units a second per unit left, up to its own top speed.
TEST_P(ChickPace, MovesAtItsDistanceTimesOneAndAQuarterUpToItsTopSpeed) {
    // Gives the world a frame time; SpeedFrom both moves by it and divides by it.
    arena.step();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(SpeedFrom(i, GetParam().distance), GetParam().speed[i], 1e-3f) << "chick " << i;
    }
}

// At 2 units each chick walks at 2 x 1.25 = 2.5. At 3.5 the product is 4.375, which only chick 0
// cannot reach, its top speed being 4. At 10 the product is 12.5, so all three show their limits:
// 4, 5 and 4.5.
INSTANTIATE_TEST_SUITE_P(Distances, ChickPace,
                         testing::Values(Pace{"TwoUnitsAway", 2.0f, {2.5f, 2.5f, 2.5f}},
                                         Pace{"ThreeAndAHalfAway", 3.5f, {4.0f, 4.375f, 4.375f}},
                                         Pace{"TenUnitsAway", 10.0f, {4.0f, 5.0f, 4.5f}}),
                         [](const testing::TestParamInfo<Pace>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(Chicks, AChickOnItsPointNeitherMovesNorTurns) {
    arena.step();
    sky::Transform& chick = chicks->pintinhos[1]->transform();
    chick.setPosition(chicks->targetPoint[1]->transform().position());
    // An arbitrary heading, so that a turn towards some default direction would show.
    chick.setRotation(sky::euler(0.0f, 37.0f, 0.0f));
    const sky::Quat heading = chick.rotation();
    const Vec3 at = chick.position();
    chicks->update();
    // Exact equality is intended: with no distance left there is neither a speed nor a direction
    // to turn to.
    EXPECT_EQ(chick.position(), at);
    EXPECT_EQ(chick.rotation(), heading);
}

// A chick walks the way it faces and turns about the vertical only, so it curves round to
// a point behind it and gets there.
TEST_F(Chicks, TurnUprightTowardsTheirPointsAndReachThem) {
    arena.step();
    for (std::size_t i = 0; i < 3; ++i) {
        sky::Transform& chick = chicks->pintinhos[i]->transform();
        const Vec3 target = chicks->targetPoint[i]->transform().position();
        chick.setPosition(target + Vec3(0.0f, 0.0f, -4.0f));
        // The point lies towards +z and the chick faces -z, so it has to turn half a circle to
        // arrive.
        chick.setRotation(sky::euler(0.0f, 180.0f, 0.0f)); // facing away
    }
    // Six seconds of frames. Uprightness is checked in each one, because a chick could tip over
    // during the turn and be level again at the end.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        arena.world.step(kFrame);
        for (sky::SceneObject* chick : chicks->pintinhos) {
            ASSERT_NEAR(chick->transform().up().y, 1.0f, 1e-4f) << "a chick stays upright";
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_LT(sky::distance(chicks->pintinhos[i]->transform().position(),
                                chicks->targetPoint[i]->transform().position()),
                  0.3f)
            << "chick " << i;
    }
}

// Each activation starts the trots out of step and the peeping at the effects volume.
TEST_F(Chicks, StartTheirTrotsOutOfStepAndPeepAtTheEffectsVolume) {
    for (const int volume : {10, 4, 0}) {
        SCOPED_TRACE("effects volume " + std::to_string(volume));
        DataHolder::op_Settings[2] = volume;
        // Switching off and on again makes a new activation, which is when the volume setting is
        // read and the trots restart.
        group->setActive(false);
        group->setActive(true);
        for (std::size_t i = 0; i < 3; ++i) {
            const sky::ClipState& trot = chicks->c_Animation[i]->state(Pintinho_AI::kTrotClip);
            EXPECT_TRUE(chicks->c_Animation[i]->isPlaying(Pintinho_AI::kTrotClip));
            // No frame has passed since activation, so the clip time is still the starting offset.
            EXPECT_FLOAT_EQ(trot.time(), chicks->animTime[i]);
        }
        // Volume steps of 0.075: 10 gives 0.75, 4 gives 0.3 and 0 is silent, though the peep is
        // still set up to loop.
        EXPECT_FLOAT_EQ(chicks->c_audio->volume(), 0.075f * float(volume));
        EXPECT_TRUE(chicks->c_audio->loop());
        EXPECT_EQ(chicks->c_audio->clip().name(), "chickPeep.ogg");
    }
    // About a third of a second between one chick and the next, and the same after repeated
    // activations.
    EXPECT_FLOAT_EQ(chicks->animTime[0], 0.66f);
    EXPECT_FLOAT_EQ(chicks->animTime[1], 0.0f);
    EXPECT_FLOAT_EQ(chicks->animTime[2], 0.33f);
}

} // namespace
