/*
 * Tests how ObjPool hands out, reuses, times and clears its objects, and what it plays and reports
 * on the way. The checks build a fresh ArenaScene, activate through the pool's own calls, then
 * read its public lists, whose indices belong together: slot 0 of the shot list, the owner list
 * and the id list describe one shot. Tables of function objects and member pointers let one test
 * body serve several pools, both kill trackers and the three sounds. Switching an object off is
 * what returns it to its pool.
 */
#include "arena/ObjPool.h"

#include "arena/arena_fixture.h"
#include "arena/life_counter.h"
#include "arena_control/InGame_Navigation.h"
#include "core/maths.h"
#include "engine/audio/sound_emitter.h"
#include "platform/headless/recording_audio_device.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using sky::SceneObject;
using sky::Vec3;
using skylorn::DataHolder;
using skylorn::ObjPool;
using skytest::ArenaScene;
using skytest::LifeCounter;

constexpr Vec3 kFacingZ{0.0f, 0.0f, 0.0f}; // Euler angles of a shot flying along +z

// One way of taking an object from a pool, with the pool it takes from.
struct Activation {
    const char* name;
    std::function<void(ObjPool&, Vec3)> activate;
    // Returns a reference, so a test that keeps it sees the pool's own list grow and change.
    std::function<std::vector<SceneObject*>&(ObjPool&)> list;
    const char* group;
};

// Shots also carry the robot type and id of their shooter, such as 1 and 11. The robot pools are
// represented by the first and the last type.
const Activation kActivations[] = {
    {"Shoot01", [](ObjPool& p, Vec3 v) { p.ActivateShootBall01(v, kFacingZ, 1, 11); },
     [](ObjPool& p) -> auto& {return p.l_shoot01;
} // namespace
, "group_shoots"
}
, {"Shoot02", [](ObjPool& p, Vec3 v) { p.ActivateShootBall02(v, kFacingZ, 5, 55); },
   [](ObjPool& p) -> auto& {return p.l_shoot02;
}
, "group_shoots"
}
, {"CoreBall", [](ObjPool& p, Vec3 v) { p.ActivateCoreBall(v); },
   [](ObjPool& p) -> auto& {return p.l_coreBall;
}
, "group_itens_fx"
}
, {"ShootDeathFX", [](ObjPool& p, Vec3 v) { p.ActivateShootDeathFX(v); },
   [](ObjPool& p) -> auto& {return p.l_shootDeath;
}
, "group_itens_fx"
}
, {"BotFallFX", [](ObjPool& p, Vec3 v) { p.ActivateBotFallFX(v); },
   [](ObjPool& p) -> auto& {return p.l_botFall;
}
, "group_itens_fx"
}
, {"BotExplosion", [](ObjPool& p, Vec3 v) { p.ActivateBotExplosion(v); },
   [](ObjPool& p) -> auto& {return p.l_botExp;
}
, "group_itens_fx"
}
, {"CoreDeathFX", [](ObjPool& p, Vec3 v) { p.ActivateCoreDeathFX(v, 0, true); },
   [](ObjPool& p) -> auto& {return p.l_coreExp;
}
, "group_itens_fx"
}
, {"Bot01", [](ObjPool& p, Vec3 v) { p.ActivateBotSpawn(1, v); },
   [](ObjPool& p) -> auto& {return p.l_bot01;
}
, "group_robots"
}
, {"Bot05", [](ObjPool& p, Vec3 v) { p.ActivateBotSpawn(5, v); },
   [](ObjPool& p) -> auto& {return p.l_bot05;
}
, "group_robots"
}
,
}
;

class PoolActivation : public testing::TestWithParam<Activation> {};

// Three activations fill slots 0 to 2. Slot 2 is freed before slot 0, so a pool that took the one
// free longest would pick 2, while the lowest free index is 0.
TEST_P(PoolActivation, GrowsOnlyWhenFullAndReusesTheLowestFreeIndex) {
    ArenaScene scene;
    const Activation& a = GetParam();
    auto& list = a.list(*scene.objPool);
    for (int i = 0; i < 3; ++i) {
        // The x position is the index, which lets the check below tell which activation made which
        // object.
        a.activate(*scene.objPool, Vec3(float(i), 0.0f, 40.0f));
    }
    ASSERT_EQ(list.size(), 3u);
    for (SceneObject* o : list) {
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_EQ(o->parent(), &scene.world.object(a.group));
    }
    EXPECT_EQ(list[2]->transform().position(), Vec3(2.0f, 0.0f, 40.0f));

    SceneObject* const first = list[0];
    list[2]->setActive(false);
    list[0]->setActive(false);
    a.activate(*scene.objPool, Vec3(7.0f, 0.0f, 3.0f));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list[0]->activeInHierarchy());
    EXPECT_FALSE(list[2]->activeInHierarchy());
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(first->transform().position(), Vec3(7.0f, 0.0f, 3.0f));
    // Once for its first use and once for the reuse; a replacement object would show 1.
    EXPECT_EQ(first->component<LifeCounter>().enables, 2);
}

INSTANTIATE_TEST_SUITE_P(ObjPool, PoolActivation, testing::ValuesIn(kActivations),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ObjPool, ParallelListsFollowTheirPoolsAndAreOverwrittenOnReuse) {
    ArenaScene scene;
    ObjPool& pool = *scene.objPool;
    pool.ActivateShootBall01({0, 0, 40}, kFacingZ, 2, 201);
    pool.ActivateShootBall01({1, 0, 40}, kFacingZ, 4, 401);
    pool.ActivateShootBall02({2, 0, 40}, kFacingZ, 5, 501);
    pool.ActivateCoreBall({3, 0, 40});
    // Lets the shot and core timers run, so that the zeros checked after the reuse come from a
    // reset and not from timers that never moved.
    scene.advance(1.0f);
    EXPECT_EQ(pool.botOwner.size(), pool.l_shoot01.size());
    EXPECT_EQ(pool.botID.size(), pool.l_shoot01.size());
    EXPECT_EQ(pool.t_shoot02.size(), pool.l_shoot02.size());
    EXPECT_EQ(pool.bot05ID.size(), pool.l_shoot02.size());
    EXPECT_EQ(pool.t_coreBall.size(), pool.l_coreBall.size());

    SceneObject& shot = *pool.l_shoot01[0];
    EXPECT_EQ(pool.GetBotNumber(shot), 2);
    EXPECT_EQ(pool.GetBotID(shot), 201);
    shot.setActive(false);
    // Only slot 0 is free, so the list stays at two shots and its owner and id become 3 and 301.
    // Slot 1 must keep 401.
    pool.ActivateShootBall01({0, 0, 40}, kFacingZ, 3, 301);
    ASSERT_EQ(pool.l_shoot01.size(), 2u);
    EXPECT_EQ(pool.GetBotNumber(shot), 3);
    EXPECT_EQ(pool.GetBotID(shot), 301);
    EXPECT_EQ(pool.GetBotID(*pool.l_shoot01[1]), 401);

    SceneObject& homing = *pool.l_shoot02[0];
    EXPECT_EQ(pool.GetBotNumber(homing), 5);
    EXPECT_EQ(pool.GetBotID(homing), 501);
    // Looked up by the shooter's id, not by the shot. The tolerance covers the rounding of sixty
    // added frame lengths.
    EXPECT_NEAR(pool.GetShootTime(501), 1.0f, 1e-3f);
    homing.setActive(false);
    pool.l_coreBall[0]->setActive(false);
    pool.ActivateShootBall02({2, 0, 40}, kFacingZ, 5, 502);
    pool.ActivateCoreBall({3, 0, 40});
    // Exactly zero, because no frame has run since the reuse.
    EXPECT_EQ(pool.t_shoot02[0], 0.0f);
    EXPECT_EQ(pool.t_coreBall[0], 0.0f);
    EXPECT_EQ(pool.GetBotID(homing), 502);
}

// Asks the pools about its own object when it wakes, as robots and shots do.
class StampProbe : public sky::Component {
public:
    explicit StampProbe(const ObjPool& pool) : m_pool(pool) {}
    void onEnable() override {
        // Read during waking itself: an id or position the pool filled in only after activating
        // the object would be missed here.
        seenId = m_pool.GetBotID(sceneObject());
        seenPosition = transform().position();
    }
    int seenId = 0;
    Vec3 seenPosition{};

private:
    const ObjPool& m_pool;
};

TEST(ObjPool, ANewObjectIsRecordedAndPlacedBeforeItWakes) {
    ArenaScene scene;
    ObjPool& pool = *scene.objPool;
    scene.world.addTemplate({"probedShot", [&pool](SceneObject& root) {
                                 root.setTag("bullet");
                                 root.addComponent<StampProbe>(pool);
                             }});
    // Works because no shot has been made yet: a pool builds from its template only when it has no
    // free object, so the first activation uses the probe.
    pool.objToSpawn[ObjPool::kShoot01] = &scene.world.templateNamed("probedShot");
    pool.ActivateShootBall01({4, 0, 40}, kFacingZ, 2, 201);
    const auto& probe = pool.l_shoot01[0]->component<StampProbe>();
    EXPECT_EQ(probe.seenId, 201);
    EXPECT_EQ(probe.seenPosition, Vec3(4, 0, 40));
}

TEST(ObjPool, ShootTimeIsTheFirstMatchInListOrderAndOldForAnUnknownShooter) {
    ArenaScene scene;
    ObjPool& pool = *scene.objPool;
    pool.ActivateShootBall02({0, 0, 40}, kFacingZ, 5, 77);
    scene.advance(0.5f);
    pool.ActivateShootBall02({1, 0, 40}, kFacingZ, 5, 77);
    scene.advance(0.25f);
    // The first shot is 0.5 + 0.25 = 0.75 seconds old and the second 0.25. The answer is 0.75, so
    // the list order decides and not the latest shot.
    EXPECT_NEAR(pool.GetShootTime(77), 0.75f, 1e-3f);
    pool.l_shoot02[0]->setActive(false); // an inactive shot still answers
    EXPECT_NEAR(pool.GetShootTime(77), 0.75f, 1e-3f);
    // An unknown shooter gets a very large time instead of an error value, so it reads as having
    // fired long ago.
    EXPECT_GT(pool.GetShootTime(78), 1.0e6f);
}

TEST(ObjPool, BotSpawnOutsideTheFiveTypesDoesNothing) {
    ArenaScene scene;
    const std::size_t before = scene.world.objectCount();
    // The values just outside 1 to 5, and a negative one. The unchanged object count shows that
    // nothing was created for them.
    for (int type : {0, 6, -1}) {
        scene.objPool->ActivateBotSpawn(type, {1, 30, 1});
    }
    EXPECT_EQ(scene.world.objectCount(), before);
}

TEST(ObjPool, InstantiateThingsFreesEveryPooledObjectAndCreatesNothing) {
    ArenaScene scene;
    for (const Activation& a : kActivations) {
        a.activate(*scene.objPool, {1, 0, 1});
    }
    // Counted after the activations, so the comparison below covers InstantiateThings alone.
    const std::size_t before = scene.world.objectCount();
    scene.objPool->InstantiateThings();
    for (const Activation& a : kActivations) {
        SCOPED_TRACE(a.name);
        EXPECT_FALSE(a.list(*scene.objPool)[0]->activeInHierarchy());
    }
    EXPECT_EQ(scene.world.objectCount(), before);
}

TEST(ObjPool, CleanBotsReplacesEveryRobotAndNeverReusesTheOldOnes) {
    ArenaScene scene;
    ObjPool& pool = *scene.objPool;
    for (int type = 1; type <= 5; ++type) {
        pool.ActivateBotSpawn(type, {float(type), 30, 0});
    }
    // Copied before CleanBots empties the lists. Afterwards only the size is used, since the
    // objects pointed to are gone.
    std::vector<SceneObject*> old = {pool.l_bot01[0], pool.l_bot02[0], pool.l_bot03[0],
                                     pool.l_bot04[0], pool.l_bot05[0]};
    // Switches the robots off first, so that they would be free for reuse if CleanBots left them
    // in the pools.
    pool.InstantiateThings();
    const std::size_t withOld = scene.world.objectCount();
    pool.CleanBots();
    // Gives the removal a frame to finish before the objects are counted.
    scene.world.step(ArenaScene::kFrame);
    EXPECT_EQ(scene.world.objectCount(), withOld - old.size());

    for (int type = 1; type <= 5; ++type) {
        pool.ActivateBotSpawn(type, {float(type), 30, 0});
    }
    const std::vector<SceneObject*> fresh = {pool.l_bot01[0], pool.l_bot02[0], pool.l_bot03[0],
                                             pool.l_bot04[0], pool.l_bot05[0]};
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // A robot left over from before would show 2, one for each activation.
        EXPECT_EQ(fresh[i]->component<LifeCounter>().enables, 1);
    }
    EXPECT_EQ(pool.l_bot01.size(), 1u);
}

// The two kill trackers differ only in their calls and threshold.
struct Tracker {
    const char* name;
    // Pointers to members, so the same test can call either tracker on whichever pool its scene
    // holds. The kill call takes an id and a flag: true adds a kill, false starts that robot's
    // count again. A table row holds the id first and the count second.
    void (ObjPool::*registerId)(int);
    void (ObjPool::*kill)(int, bool);
    ObjPool::KillTracker ObjPool::*table;
    int skylorn::InGame_Navigation::*reports;
    int threshold;
};

const Tracker kTrackers[] = {
    {"Bot02", &ObjPool::Bot02IDList, &ObjPool::Bot02Achievement, &ObjPool::bot02AchievCount,
     &skylorn::InGame_Navigation::bot02AchievementCount, 8},
    {"Bot04", &ObjPool::Bot04IDList, &ObjPool::Bot04Achievement, &ObjPool::bot04AchievCount,
     &skylorn::InGame_Navigation::bot04AchievementCount, 4},
};

class KillTracker : public testing::TestWithParam<Tracker> {
protected:
    void kills(int id, int count) {
        for (int i = 0; i < count; ++i) {
            (pool().*GetParam().kill)(id, true);
        }
    }
    ObjPool& pool() { return *scene.objPool; }
    int reports() { return scene.navigation->*GetParam().reports; }

    ArenaScene scene;
};

TEST_P(KillTracker, ReportsFromTheThresholdOnWithinOneLife) {
    const Tracker& t = GetParam();
    (pool().*t.registerId)(900);
    // One short of the threshold, 7 for Bot02 and 3 for Bot04, so nothing is reported. The next
    // kill reports once and the one after it reports again, since the count is not cleared on
    // reaching the threshold.
    kills(900, t.threshold - 1);
    EXPECT_EQ(reports(), 0);
    kills(900, 1);
    EXPECT_EQ(reports(), 1);
    kills(900, 1);
    EXPECT_EQ(reports(), 2);
}

TEST_P(KillTracker, HalvesInTwoLivesDoNotAddUp) {
    const Tracker& t = GetParam();
    (pool().*t.registerId)(900);
    (pool().*t.registerId)(901);
    // With Bot02's threshold of 8, robot 900 makes 4 kills, is cleared, and makes 4 more, while
    // robot 901 makes 7. Neither reaches 8 in one life, though together they are well past it.
    kills(900, t.threshold / 2);
    (pool().*t.kill)(900, false); // destroyed
    (pool().*t.kill)(900, false); // back from the pool
    kills(900, t.threshold / 2);
    kills(901, t.threshold - 1);
    EXPECT_EQ(reports(), 0);
    // The first row still belongs to 900 and holds only the kills of its second life.
    EXPECT_EQ((pool().*t.table)[0][1], t.threshold / 2);
}

TEST_P(KillTracker, HoldsFiveRobotsAndIgnoresUnknownIds) {
    const Tracker& t = GetParam();
    for (int id = 1; id <= 6; ++id) {
        (pool().*t.registerId)(id);
    }
    // The sixth id found no free row, so its kills are dropped just like those of 42, which was
    // never registered.
    kills(6, t.threshold);
    kills(42, t.threshold);
    EXPECT_EQ(reports(), 0);
    // The last row keeps the fifth id; the sixth did not push it out.
    EXPECT_EQ((pool().*t.table)[4][0], 5);
}

TEST_P(KillTracker, CleanBotsFreesTheRowsOfTheRemovedRobots) {
    const Tracker& t = GetParam();
    for (int type = 1; type <= 5; ++type) {
        pool().ActivateBotSpawn(type, {0, 30, 0});
    }
    // Five removed robots fill the tracker, as the robot-skin menu would leave it.
    std::vector<SceneObject*> robots = {pool().l_bot01[0], pool().l_bot02[0], pool().l_bot03[0],
                                        pool().l_bot04[0], pool().l_bot05[0]};
    for (SceneObject* robot : robots) {
        (pool().*t.registerId)(robot->component<LifeCounter>().instanceId());
    }
    // The five rows are taken at this point, so the id registered below would be ignored, and its
    // kills never reported, unless this call frees a row.
    pool().CleanBots();
    scene.world.step(ArenaScene::kFrame);
    (pool().*t.registerId)(1234);
    kills(1234, t.threshold);
    EXPECT_EQ(reports(), 1);
}

INSTANTIATE_TEST_SUITE_P(ObjPool, KillTracker, testing::ValuesIn(kTrackers),
                         [](const auto& p) { return std::string(p.param.name); });

// Which emitter, clip and volume factor each sounding activation uses.
struct PoolSound {
    const char* name;
    std::function<void(ObjPool&, Vec3)> activate;
    // Index into audioSourcePoint, which differs from the clip's index in audios for the pickup
    // and the expiry.
    std::size_t emitter;
    const char* clip;
    float factor;
};

// The pickup and the expiry are the same call: its last argument, true or false, chooses the
// emitter, the clip and the factor.
const PoolSound kSounds[] = {
    {"Explosion", [](ObjPool& p, Vec3 v) { p.ActivateBotExplosion(v); }, 0, "robotExplosion.ogg",
     0.08f},
    {"Pickup", [](ObjPool& p, Vec3 v) { p.ActivateCoreDeathFX(v, 0, true); }, 1, "corePickup.ogg",
     0.04f},
    {"Expiry", [](ObjPool& p, Vec3 v) { p.ActivateCoreDeathFX(v, 7, false); }, 2, "coreExpiry.ogg",
     0.1f},
};

class PoolSounds : public testing::TestWithParam<PoolSound> {
protected:
    // Counts the voices the recording device still holds among ids 1 to 64, plenty for the few
    // sounds a test plays; a voice with a higher id would be missed.
    int voicesPlaying() {
        int playing = 0;
        for (int v = 1; v <= 64; ++v) {
            playing += sky::recordingAudio(scene.world.platform()).voice(v) ? 1 : 0;
        }
        return playing;
    }

    ArenaScene scene;
};

TEST_P(PoolSounds, PlayOnTheirEmitterAtTheEffectsVolumeWhereTheEffectIs) {
    const PoolSound& s = GetParam();
    // Two passes show that the setting is read at each activation. The explosion's factor of 0.08
    // gives a volume of 0.8 at setting 10 and 0.4 at 5.
    for (const int volume : {10, 5}) {
        SCOPED_TRACE(volume);
        DataHolder::op_Settings[2] = volume;
        s.activate(*scene.objPool, {3, 0, 4});
        const sky::SoundEmitter& emitter = *scene.objPool->audioSourcePoint[s.emitter];
        EXPECT_TRUE(emitter.isPlaying());
        EXPECT_EQ(emitter.clip().name(), s.clip);
        EXPECT_FLOAT_EQ(emitter.volume(), float(volume) * s.factor);
        EXPECT_EQ(emitter.transform().position(), Vec3(3, 0, 4));
        EXPECT_EQ(voicesPlaying(), 1); // the next sound of a kind cuts the one before
    }
}

INSTANTIATE_TEST_SUITE_P(ObjPool, PoolSounds, testing::ValuesIn(kSounds),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
