#pragma once

#include "core/types.h"
#include "engine/input/input.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/template.h"
#include "engine/scene/time.h"
#include "platform/platform.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class AnimationSystem;
class AudioClipLibrary;
class ClipCache;
class CollisionWorld;
class Component;
class RenderScene;
class SceneObject;

// The runtime of one process: scene objects, the frame loop, time, timed routines and
// method timers, collision, clip animation and the platform services. Tests drive it
// frame by frame with step().
//
// It sits at the bottom of the engine, under the parts it drives, so that every part can
// reach it: its header only names collision, animation, rendering and the sound clips, and
// whoever uses one of them includes that part's own header.
class World {
public:
    explicit World(Platform platform);
    World(); // headless, store in memory
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame with the given real frame time.
    void step(float realDeltaTime);
    // Steps until `seconds` of game time have passed (fixed real step).
    void advance(float seconds, float realStep = 1.0f / 60.0f);

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    void destroy(SceneObject& object, float delay = 0.0f);
    SceneObject* find(std::string_view nameOrPath) const;   // active objects; "a/b" from a root
    SceneObject& object(std::string_view nameOrPath) const; // content error when absent
    SceneObject* findWithTag(std::string_view tag) const;
    const std::vector<SceneObject*>& roots() const { return m_roots; }
    std::size_t objectCount() const { return m_objects.size(); }

    // Templates.
    void addTemplate(Template tmpl);
    const Template& templateNamed(std::string_view name) const; // content error when absent
    bool hasTemplate(std::string_view name) const;
    SceneObject& instantiate(const Template& tmpl, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    // Leaves the root inactive whatever the template says, for callers that must record the
    // object before its activation hooks run.
    SceneObject& instantiateInactive(const Template& tmpl, SceneObject* parent = nullptr);

    // Scenes: the load happens at the end of the current frame; DataHolder-like static
    // state is untouched.
    void addScene(std::string name, std::function<void(World&)> builder);
    void loadScene(std::string_view name);
    void loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return m_sceneName; }

    // Time.
    const Time& time() const { return m_time; }
    // Scaled time the stepped frames have covered, the current frame's delta included.
    double elapsedTime() const { return m_elapsedTime; }
    float timeScale() const { return m_pendingTimeScale; }
    void setTimeScale(float scale); // from the next frame; negative ignored
    double realTime() const;        // wall clock; headless: the sum of real frame times

    // Services.
    Input& input() { return m_input; }
    RoutineScheduler& routines() { return m_routines; }
    CollisionWorld& collision() { return *m_collision; }
    AnimationSystem& animation() { return *m_animation; }
    RenderScene& render() { return *m_render; }
    AudioClipLibrary& audioClips() { return *m_audioClips; }
    ClipCache& clipCache() { return *m_clipCache; } // the clip files' libraries, read once
    Platform& platform() { return m_platform; }
    bool quitRequested() const { return m_quitRequested; }
    // Frames stepped while off are not drawn: a replay runs ahead to where it is shown.
    // Particles then step only when next drawn, in one catch-up.
    void setRendering(bool on);
    // False while the world runs ahead unseen: what only shows may rest until it draws.
    bool rendering() const { return m_rendering; }
    // Draws the scene as it stands, without a step: a frame shown twice, for slow motion.
    void redraw();
    void requestQuit() { m_quitRequested = true; }

    // Method timers (Component::invoke and friends).
    void addTimer(Component& owner, std::string_view method, float delay, float rate,
                  bool repeating);
    void cancelTimers(const Component& owner, std::string_view method, bool allMethods);
    bool hasTimer(const Component& owner, std::string_view method, bool anyMethod) const;

private:
    friend class SceneObject;
    friend class Component;

    struct Timer {
        Component* owner = nullptr;
        std::string method;
        double due = 0.0;
        double rate = 0.0;
        bool repeating = false;
        std::uint64_t createdFrame = 0;
        std::uint64_t firedFrame = 0;
    };
    struct DelayedDestroy {
        SceneObject* object;
        double due;
    };

    void componentStarted(Component& c);
    void componentRunning(Component& c);
    void componentStopped(Component& c);
    void queueStart(Component& c);
    void runPendingStarts();
    void updatePass();
    void lateUpdatePass();
    void compactPassLists();
    enum class TimerPass { StartupOnly, Due };
    void fireTimers(TimerPass pass);
    void processDestroyQueue();
    void deleteObject(SceneObject* object);
    void clearScene();
    void removeTimersOf(const Component& c);
    void leaveCollision(SceneObject& object);

    Platform m_platform;
    // Outlives everything below: templates, clip players and the animation point into it.
    std::unique_ptr<ClipCache> m_clipCache;
    Time m_time;
    double m_elapsedTime = 0.0;
    double m_elapsedUnscaledTime = 0.0;
    float m_pendingTimeScale = 1.0f;
    Input m_input;
    RoutineScheduler m_routines;
    std::unique_ptr<CollisionWorld> m_collision;
    std::unique_ptr<AnimationSystem> m_animation;
    std::unique_ptr<RenderScene> m_render;
    std::unique_ptr<AudioClipLibrary> m_audioClips;

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_roots;
    // The running components whose update and lateUpdate do something, each list in the order
    // they started running; null holes are compacted after the late pass. Separate lists, so
    // that the passes do not walk the many components with nothing to do each frame.
    std::vector<Component*> m_updating;
    std::vector<Component*> m_lateUpdating;
    bool m_listHoles = false;
    std::vector<Component*> m_pendingStart;
    std::vector<SceneObject*> m_destroyQueue;
    std::vector<DelayedDestroy> m_delayedDestroy;
    std::vector<Timer> m_timers;
    bool m_timersChanged = false;

    std::map<std::string, Template, std::less<>> m_templates;
    std::map<std::string, std::function<void(World&)>, std::less<>> m_scenes;
    std::string m_sceneName;
    std::string m_pendingScene;
    bool m_quitRequested = false;
    bool m_rendering = true;
};

} // namespace sky
