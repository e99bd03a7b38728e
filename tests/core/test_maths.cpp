/*
 * Pins down the maths and random helpers with fixed numbers: handedness, order of rotations,
 * wrapping, clamping, rounding, stepping and ranges. Tables of cases feed the parameterised tests,
 * and behaviour that needs several related checks has a test of its own. Rotations are mostly
 * compared by the vector they produce, by the angle between them or by the absolute dot product,
 * because q and -q are the same rotation. The random generator is shared state, so its tests seed
 * it first.
 */
#include "core/log.h"
#include "core/maths.h"
#include "engine/scene/random.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using sky::Quat;
using sky::Vec3;

// The tolerance holds for each component and not for the distance between the vectors. A failure
// is reported at these lines, not at the caller's.
void expectVecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Maths, AxesAreLeftHandedClockwise) {
    expectVecNear(sky::angleAxis(90, sky::kUp) * sky::kForward, sky::kRight);
    // With up (0, 1, 0) and forward (0, 0, 1) the cross product is (1, 0, 0), so the order of the
    // arguments matters: swapped, it would give left.
    expectVecNear(glm::cross(sky::kUp, sky::kForward), sky::kRight);
    expectVecNear(sky::euler(0, 90, 0) * sky::kForward, sky::kRight);
    expectVecNear(sky::euler(90, 0, 0) * sky::kForward, Vec3(0, -1, 0)); // pitch down
}

TEST(Maths, EulerIsZThenXThenYAboutWorldAxes) {
    // Quaternion products act from right to left, so the 10 degrees about forward come first, then
    // 20 about right, then 30 about up. euler takes the same angles in x, y, z order.
    const Quat composed = sky::angleAxis(30, sky::kUp) * sky::angleAxis(20, sky::kRight) *
                          sky::angleAxis(10, sky::kForward);
    const Quat e = sky::euler(20, 30, 10);
    EXPECT_NEAR(std::abs(glm::dot(composed, e)), 1.0f, 1e-6f);
}

// Several angle triples describe one rotation, and the quaternion in between does not remember
// which was written, so read can differ from written.
struct EulerCase {
    const char* name;
    Vec3 written;
    Vec3 read;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, ComponentsIn0To360) {
    // The tolerance is in degrees and wider than the default, to leave room for float error in
    // both conversions.
    expectVecNear(sky::eulerAngles(sky::euler(GetParam().written)), GetParam().read, 2e-3f);
}

// Negative angles come back with 360 added, so -10 reads as 350. A pitch of 180 flips y and z and
// keeps x, which is just what yaw 180 with roll 180 does, so it reads as {0, 180, 180}.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerReadBack,
    ::testing::Values(EulerCase{"Zero", {0, 0, 0}, {0, 0, 0}},
                      EulerCase{"Positive", {10, 20, 30}, {10, 20, 30}},
                      EulerCase{"NegativeWrapsUp", {-10, -20, -30}, {350, 340, 330}},
                      EulerCase{"PitchOverTheTopFlipsYawAndRoll", {180, 0, 0}, {0, 180, 180}},
                      EulerCase{"YawPastAFullTurnWraps", {0, 370, 0}, {0, 10, 0}},
                      EulerCase{"PitchUpReadsAbove270", {300, 45, 0}, {300, 45, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Maths, LookRotation) {
    expectVecNear(sky::lookRotation(Vec3(1, 0, 0)) * sky::kForward, Vec3(1, 0, 0));
    // The direction has length 5, so the input need not be normalised. It already points forward,
    // so the result must be the identity, with w at 1 or -1.
    const Quat q = sky::lookRotation(Vec3(0, 0, 5), Vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);
    // Up parallel to forward falls back to the from-to rotation.
    expectVecNear(sky::lookRotation(Vec3(0, 2, 0), Vec3(0, 1, 0)) * sky::kForward, Vec3(0, 1, 0));
    // Capture is on just around the call that warns. The text can still be read after it is
    // switched off and is cleared last, so later tests do not see it.
    sky::setLogCapture(true);
    const Quat zero = sky::lookRotation(Vec3(0));
    sky::setLogCapture(false);
    EXPECT_EQ(zero, sky::identityRotation());
    EXPECT_NE(sky::capturedLog().find("look rotation viewing vector is zero"), std::string::npos);
    sky::clearCapturedLog();
}

TEST(Maths, InterpolationClampsAndTakesTheShortPath) {
    // The two yaws lie 20 degrees apart through 0 and 340 the other way. Halfway along the short
    // path is 0, which leaves forward in place; the long path would give 180.
    const Quat a = sky::euler(0, 10, 0);
    const Quat b = sky::euler(0, 350, 0);
    expectVecNear(sky::slerp(a, b, 0.5f) * sky::kForward, sky::kForward);
    expectVecNear(sky::lerp(a, b, 0.5f) * sky::kForward, sky::kForward);
    // Factors beyond 0 to 1 stop at the ends: 2 gives b and -1 gives a.
    EXPECT_NEAR(std::abs(glm::dot(sky::slerp(a, b, 2.0f), b)), 1.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(sky::lerp(a, b, -1.0f), a)), 1.0f, 1e-6f);
    // Without clamping, 1.5 times 40 degrees goes on past the end to 60.
    EXPECT_NEAR(sky::angle(sky::slerpUnclamped(sky::identityRotation(), sky::euler(0, 40, 0), 1.5f),
                           sky::euler(0, 60, 0)),
                0.0f, 0.05f);
    EXPECT_FLOAT_EQ(sky::lerp(2.0f, 4.0f, 3.0f), 4.0f);
    expectVecNear(sky::lerp(Vec3(0), Vec3(2), -1.0f), Vec3(0));
}

TEST(Maths, HeadingOnlyKeepsTheYaw) {
    const Quat tilted = sky::euler(25, 70, 15);
    const Quat heading = sky::headingOnly(tilted);
    // Both are compared exactly, as a pure turn about up has no x or z part. Zeroing them alone
    // would leave a quaternion shorter than 1, so the length is checked too.
    EXPECT_EQ(heading.x, 0.0f);
    EXPECT_EQ(heading.z, 0.0f);
    EXPECT_NEAR(glm::length(glm::vec4(heading.x, heading.y, heading.z, heading.w)), 1.0f, 1e-6f);
}

// actual is computed while the list of cases is built, so the test body only compares. Results
// that are not floats are cast, with true as 1.
struct ScalarCase {
    const char* what;
    float actual;
    float expected;
};

class Scalars : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(Scalars, MatchTheRuntimeContract) {
    EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-5f) << GetParam().what;
}

// Halves go to the even neighbour: 10.5 to 10, 11.5 to 12. repeat lifts -0.5 by the length 3 to
// 2.5, and pingPong folds 1.25 back to 2 - 1.25 = 0.75. smoothStep at 0.25 is 3 * 0.0625 - 2 *
// 0.015625 = 0.15625. A reversed inverseLerp gives (3 - 6) / (2 - 6) = 0.75. approximately scales
// with the values: a gap of 0.005 passes at 10000, while 0.001 fails at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Scalars,
    ::testing::Values(
        ScalarCase{"round 10.5", sky::roundHalfEven(10.5f), 10.0f},
        ScalarCase{"round 11.5", sky::roundHalfEven(11.5f), 12.0f},
        ScalarCase{"round -10.5", sky::roundHalfEven(-10.5f), -10.0f},
        ScalarCase{"round -11.5", sky::roundHalfEven(-11.5f), -12.0f},
        ScalarCase{"roundToInt 2.5", float(sky::roundToInt(2.5f)), 2.0f},
        ScalarCase{"roundToInt 2.6", float(sky::roundToInt(2.6f)), 3.0f},
        ScalarCase{"clamp below", sky::clamp(-1.0f, 0.0f, 2.0f), 0.0f},
        ScalarCase{"clamp above", sky::clamp(3.0f, 0.0f, 2.0f), 2.0f},
        ScalarCase{"clamp01", sky::clamp01(1.5f), 1.0f},
        ScalarCase{"repeat", sky::repeat(7.5f, 3.0f), 1.5f},
        ScalarCase{"repeat negative", sky::repeat(-0.5f, 3.0f), 2.5f},
        ScalarCase{"pingPong rising", sky::pingPong(0.5f, 1.0f), 0.5f},
        ScalarCase{"pingPong falling", sky::pingPong(1.25f, 1.0f), 0.75f},
        ScalarCase{"pingPong second lap", sky::pingPong(2.25f, 1.0f), 0.25f},
        ScalarCase{"smoothStep mid", sky::smoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        ScalarCase{"smoothStep quarter", sky::smoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        ScalarCase{"smoothStep clamps", sky::smoothStep(2.0f, 4.0f, 7.0f), 4.0f},
        ScalarCase{"angle right", sky::angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f},
        ScalarCase{"angle opposite", sky::angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180.0f},
        ScalarCase{"angle of zero", sky::angle(Vec3(0), Vec3(1, 0, 0)), 0.0f},
        ScalarCase{"quat angle", sky::angle(sky::euler(0, 0, 0), sky::euler(0, 90, 0)), 90.0f},
        ScalarCase{"lerp below clamps", sky::lerp(2.0f, 4.0f, -0.5f), 2.0f},
        ScalarCase{"lerp inside", sky::lerp(2.0f, 4.0f, 0.25f), 2.5f},
        ScalarCase{"lerpUnclamped beyond", sky::lerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        ScalarCase{"inverseLerp inside", sky::inverseLerp(2.0f, 6.0f, 3.0f), 0.25f},
        ScalarCase{"inverseLerp reversed range", sky::inverseLerp(6.0f, 2.0f, 3.0f), 0.75f},
        ScalarCase{"inverseLerp above clamps", sky::inverseLerp(2.0f, 6.0f, 9.0f), 1.0f},
        ScalarCase{"inverseLerp below clamps", sky::inverseLerp(2.0f, 6.0f, -9.0f), 0.0f},
        ScalarCase{"inverseLerp empty range", sky::inverseLerp(2.0f, 2.0f, 2.0f), 0.0f},
        ScalarCase{"moveTowards step up", sky::moveTowards(1.0f, 5.0f, 1.5f), 2.5f},
        ScalarCase{"moveTowards step down", sky::moveTowards(1.0f, -5.0f, 1.5f), -0.5f},
        ScalarCase{"moveTowards never overshoots", sky::moveTowards(1.0f, 1.2f, 1.5f), 1.2f},
        ScalarCase{"deltaAngle across 0", sky::deltaAngle(350.0f, 10.0f), 20.0f},
        ScalarCase{"deltaAngle backwards", sky::deltaAngle(10.0f, 350.0f), -20.0f},
        ScalarCase{"approximately tiny gap", float(sky::approximately(1.0f, 1.0f + 1e-7f)), 1.0f},
        ScalarCase{"approximately near 0", float(sky::approximately(0.0f, 5e-7f)), 1.0f},
        ScalarCase{"approximately scales", float(sky::approximately(1e4f, 1e4f + 5e-3f)), 1.0f},
        ScalarCase{"approximately real gap", float(sky::approximately(1.0f, 1.001f)), 0.0f},
        ScalarCase{"approximately off 0", float(sky::approximately(0.0f, 1e-5f)), 0.0f}),
    [](const auto& param) { return skytest::caseName(param.param.what); });

struct FromToCase {
    const char* name;
    Vec3 from;
    Vec3 to;
};

class FromToRotation : public ::testing::TestWithParam<FromToCase> {};

// The rotation carries `from` onto `to` by the shortest arc, whatever their lengths.
TEST_P(FromToRotation, TurnsFromOntoToByTheAngleBetween) {
    const Quat q = sky::fromToRotation(GetParam().from, GetParam().to);
    // Normalising needs vectors that are not zero, so zero input has a test of its own below.
    expectVecNear(q * glm::normalize(GetParam().from), glm::normalize(GetParam().to));
    // The first check would also accept a rotation with an extra twist about the target; comparing
    // the angles rules that out.
    EXPECT_NEAR(sky::angle(q, sky::identityRotation()), sky::angle(GetParam().from, GetParam().to),
                0.05f);
}

// Opposite vectors have a zero cross product and so no axis of their own. They are tried along
// both z and x, because one fixed substitute axis could be parallel to the input.
INSTANTIATE_TEST_SUITE_P(Cases, FromToRotation,
                         ::testing::Values(FromToCase{"ForwardToRight", sky::kForward, sky::kRight},
                                           FromToCase{"UpToForward", sky::kUp, sky::kForward},
                                           FromToCase{"Unnormalised", {0, 0, 3}, {2, 2, 0}},
                                           FromToCase{"Same", {1, 2, 3}, {2, 4, 6}},
                                           FromToCase{"OppositeForward", {0, 0, 1}, {0, 0, -2}},
                                           FromToCase{"OppositeRight", {1, 0, 0}, {-1, 0, 0}},
                                           FromToCase{"Oblique", {1, -2, 0.5f}, {-0.3f, 1, 4}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Maths, FromToRotationFollowsTheHandednessAndIgnoresZero) {
    const Quat quarter = sky::fromToRotation(sky::kForward, sky::kRight);
    EXPECT_NEAR(std::abs(glm::dot(quarter, sky::angleAxis(90, sky::kUp))), 1.0f, 1e-6f);
    // A zero vector has no direction to turn from or to, so the result is exactly the identity,
    // whichever argument is zero.
    EXPECT_EQ(sky::fromToRotation(Vec3(0), sky::kRight), sky::identityRotation());
    EXPECT_EQ(sky::fromToRotation(sky::kRight, Vec3(0)), sky::identityRotation());
}

TEST(Maths, MoveTowardsStepsAlongTheLineAndStopsOnTheTarget) {
    expectVecNear(sky::moveTowards(Vec3(1, 0, 0), Vec3(1, 0, 10), 2.5f), Vec3(1, 0, 2.5f));
    // (3, 4, 0) has length 5, so a step of 1 ends at (3/5, 4/5, 0). In the next check a step of 5
    // must give the target itself, without rounding error.
    expectVecNear(sky::moveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f), Vec3(0.6f, 0.8f, 0));
    EXPECT_EQ(sky::moveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
    // The distance here is 0, so dividing by it to get a direction would give NaN.
    EXPECT_EQ(sky::moveTowards(Vec3(2), Vec3(2), 0.0f), Vec3(2));
}

TEST(Maths, RotateTowardsTurnsAtMostTheStepAndStopsOnTheTarget) {
    const Quat from = sky::euler(0, 10, 0);
    const Quat to = sky::euler(0, 100, 0);
    // The yaws are 90 degrees apart, so a step of 30 reaches yaw 40 and leaves 60. Steps of 90 and
    // 500 must both end on the target.
    const Quat stepped = sky::rotateTowards(from, to, 30.0f);
    EXPECT_NEAR(sky::angle(from, stepped), 30.0f, 0.05f);
    EXPECT_NEAR(sky::angle(stepped, to), 60.0f, 0.05f);
    expectVecNear(stepped * sky::kForward, sky::euler(0, 40, 0) * sky::kForward);
    EXPECT_NEAR(sky::angle(sky::rotateTowards(from, to, 90.0f), to), 0.0f, 0.05f);
    EXPECT_NEAR(sky::angle(sky::rotateTowards(from, to, 500.0f), to), 0.0f, 0.05f);
    // The short way round: 350 is 20 degrees from 10, not 340.
    expectVecNear(sky::rotateTowards(from, sky::euler(0, 350, 0), 5.0f) * sky::kForward,
                  sky::euler(0, 5, 0) * sky::kForward);
}

TEST(Random, IntegerRangeIsHalfOpenAndSwapsKeepingTheExcludedBound) {
    sky::Random::seed(7);
    std::set<int> seen;
    std::set<int> swapped;
    // With 2000 draws from at most five values, missing one is next to impossible, and the fixed
    // seed makes every run the same.
    for (int i = 0; i < 2000; ++i) {
        seen.insert(sky::Random::range(1, 6));
        // The bound given second stays the excluded one even when it is smaller, so range(5, 2)
        // yields 3, 4 and 5 but not 2.
        swapped.insert(sky::Random::range(5, 2));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(swapped, (std::set<int>{3, 4, 5}));
    // An empty range gives back its bound.
    EXPECT_EQ(sky::Random::range(4, 4), 4);
}

TEST(Random, FloatRangeIsInclusiveAndSeedRepeats) {
    sky::Random::seed(11);
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        // The bounds are given in reverse, and the results must still lie from 1 to 3.
        const float v = sky::Random::range(3.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 3.0f);
        // lo starts at 1 and hi at 0, the far ends, so draws can only move them outwards. Each
        // value() call is a new draw.
        lo = std::min(lo, sky::Random::value());
        hi = std::max(hi, sky::Random::value());
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    // The same seed must restart the sequence, so the first draw after it is equal both times.
    sky::Random::seed(3);
    const int first = sky::Random::range(0, 1000000);
    sky::Random::seed(3);
    EXPECT_EQ(sky::Random::range(0, 1000000), first);
}

} // namespace
