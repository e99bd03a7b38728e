/*
 * Runs a scene frame by frame: step() sets the clock and reads input, then runs starts, collision,
 * updates, routines, timers, animation and late updates before it deletes what was destroyed and
 * draws. Hooks may create, disable, destroy or cancel in the middle of a pass, so the component
 * and timer lists are walked by index, their dropped entries are blanked to null, and the gaps are
 * closed after the walk. In the same spirit destroy() disables, marks and queues, while
 * processDestroyQueue() frees the objects later through deleteObject(). A requested scene change
 * waits for the end of the frame, when the old tree is cleared and the new scene's builder runs.
 */
#include "engine/scene/world.h"

#include "core/log.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_cache.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/collision/collision_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "platform/app_display.h"
#include "platform/game_services.h"
#include "platform/render_device.h"

#include <algorithm>

namespace sky {

// The platform is moved into its member first, so the later initialisers and the body read
// m_platform; the parameter is already emptied by then.
World::World(Platform platform)
    : m_platform(std::move(platform)), m_clipCache(std::make_unique<ClipCache>()),
      m_routines(m_time), m_collision(std::make_unique<CollisionWorld>(*this)),
      m_animation(std::make_unique<AnimationSystem>(*this)),
      m_render(std::make_unique<RenderScene>()),
      m_audioClips(std::make_unique<AudioClipLibrary>(
          m_platform.audio.get(),
          (m_platform.assetDir.empty() ? resolveAssetDir({}) : m_platform.assetDir) / "audio")) {
    m_input.setSource(m_platform.input.get());
    m_render->setDrawnEveryFrame(m_platform.renderer != nullptr);
    m_updating.reserve(256);
    m_lateUpdating.reserve(256);
    m_pendingStart.reserve(64);
}

World::World() : World(makeHeadlessPlatform({})) {}

// The scene goes while the members its teardown hooks may reach still exist. Members die in
// reverse order of declaration, so without the explicit reset the collision world would outlive
// the object list and the renderer's scene.
World::~World() {
    clearScene();
    m_collision.reset();
}

void World::step(float realDeltaTime) {
    realDeltaTime = std::max(realDeltaTime, 0.0f);
    ++m_time.frameCount;
    // A scale set during a frame waits in m_pendingTimeScale until here, so the whole frame runs
    // at one scale.
    m_time.timeScale = m_pendingTimeScale;
    m_time.unscaledDeltaTime = realDeltaTime;
    // The cap applies before the scale, and only to game time: a long hitch moves the unscaled
    // clock by its full length but the game by at most kMaximumDeltaTime times the scale.
    m_time.deltaTime = std::min(realDeltaTime, Time::kMaximumDeltaTime) * m_time.timeScale;
    // This frame reads the clock as it stood when the frame began; its own delta counts from
    // the next frame on, so the first frame's Awake/Start see 0.
    m_time.preciseTime = m_elapsedTime;
    // With steps of 0.02 at scale 1, the first frame reads 0, the second 0.02 and the third 0.04,
    // while elapsedTime() is already one delta ahead of each.
    m_time.preciseUnscaledTime = m_elapsedUnscaledTime;
    m_elapsedTime += m_time.deltaTime;
    m_elapsedUnscaledTime += realDeltaTime;
    m_time.time = float(m_time.preciseTime);
    m_time.unscaledTime = float(m_time.preciseUnscaledTime);
    if (AppDisplay* display = m_platform.display.get()) {
        display->beginFrame(realDeltaTime); // pumps the window's events for the input below
        m_quitRequested = m_quitRequested || display->closeRequested();
    }
    m_input.beginFrame(realDeltaTime);
    if (m_platform.services) {
        m_platform.services->poll(); // answers arrive on the game thread, before the updates
    }

    runPendingStarts();
    if (m_time.deltaTime > 0.0f) {
        m_collision->step();
    }
    // A second round, so that components set running by the collision step have started before
    // updatePass(), which passes over those that have not.
    runPendingStarts();
    if (m_time.frameCount == 1) {
        fireTimers(TimerPass::StartupOnly);
    }
    updatePass();
    m_routines.resumeDue();
    fireTimers(TimerPass::Due);
    m_animation->sample(m_time.deltaTime);
    // A component that began running during the updates, routines or timers starts here and so
    // gets its lateUpdate in this same frame; its first update comes in the next one.
    runPendingStarts();
    lateUpdatePass();
    // Freed only after the passes, so an object destroyed in a hook stays allocated for the rest
    // of the frame's updates.
    processDestroyQueue();
    m_render->stepParticles(m_time.deltaTime);
    if (m_platform.renderer && m_rendering) {
        m_platform.renderer->render(m_render->buildDrawList(Camera::main(*this)));
    }
    if (!m_pendingScene.empty()) {
        // Taken out before the load, so that a loadScene() call made by the builder is kept for
        // the next frame instead of being cleared with this one.
        const std::string scene = std::move(m_pendingScene);
        m_pendingScene.clear();
        loadSceneNow(scene);
    }
}

void World::setRendering(bool on) {
    m_rendering = on;
    m_render->setDrawnEveryFrame(on && m_platform.renderer != nullptr);
}

void World::redraw() {
    if (m_platform.renderer) {
        m_platform.renderer->render(m_render->buildDrawList(Camera::main(*this)));
    }
}

// Counts game time, not frames: one second at a scale of 0.5 with real steps of 1/60 takes about
// 120 frames. The small slack keeps rounding in the sum from adding an extra frame. Called while
// paused, with a positive duration, it still steps one frame before it stops.
void World::advance(float seconds, float realStep) {
    const double end = m_elapsedTime + seconds - 1e-9;
    while (m_elapsedTime < end) {
        step(realStep);
        if (m_pendingTimeScale <= 0.0f) {
            break; // game time cannot advance while paused
        }
    }
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    // Each object has its own allocation, so references to it stay valid when the vector grows.
    // The vector keeps creation order, which decides the winner when find() or findWithTag() has
    // several matches.
    m_objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *m_objects.back();
    object.m_parent = parent;
    if (parent) {
        parent->m_children.push_back(&object);
    } else {
        m_roots.push_back(&object);
    }
    // An object made under an inactive parent begins inactive in the hierarchy.
    object.m_activeInHierarchy = !parent || parent->m_activeInHierarchy;
    return object;
}

namespace {

void markDestroyed(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (SceneObject* c : object.children()) {
        markDestroyed(*c, out);
    }
}

} // namespace

// Works on the whole subtree at once but queues only its top, since deleteObject() takes the
// children with it. With a delay nothing is marked: the object lives on as usual until
// processDestroyQueue() finds it due and calls back here without one.
void World::destroy(SceneObject& object, float delay) {
    if (object.m_destroyed) {
        return;
    }
    if (delay > 0.0f) {
        m_delayedDestroy.push_back({&object, m_time.preciseTime + delay});
        return;
    }
    // Comes before the marking below, so that disabling happens while the object does not yet
    // count as destroyed.
    if (object.m_activeInHierarchy) {
        object.propagateDeactivation();
    }
    std::vector<SceneObject*> all;
    markDestroyed(object, all);
    for (SceneObject* o : all) {
        o->m_destroyed = true;
        o->m_activeInHierarchy = false;
        for (auto& c : o->m_components) {
            c->m_destroyed = true;
            m_routines.stopAll(*c);
            cancelTimers(*c, {}, true);
        }
    }
    m_destroyQueue.push_back(&object);
}

// A name without a slash matches at any depth, the earliest created active object first. For
// "a/b/c" each live root named "a" is asked for "b/c"; a missing or inactive result moves on to
// the next root of that name.
SceneObject* World::find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (SceneObject* root : m_roots) {
            if (root->name() == rootName && !root->destroyed()) {
                SceneObject* found = root->findChild(nameOrPath.substr(slash + 1));
                if (found && found->activeInHierarchy()) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (const auto& o : m_objects) {
        if (o->name() == nameOrPath && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

SceneObject& World::object(std::string_view nameOrPath) const {
    if (SceneObject* found = find(nameOrPath)) {
        return *found;
    }
    // Must not return, as there is no object to hand back.
    contentError("scene object \"" + std::string(nameOrPath) + "\" does not exist");
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : m_objects) {
        if (o->compareTag(tag) && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

void World::addTemplate(Template tmpl) {
    // Copied out first, because tmpl is moved from in the same call that needs the key. A template
    // of the same name is replaced in place, so references from templateNamed() stay valid but
    // then show the new content.
    std::string name = tmpl.name;
    m_templates.insert_or_assign(std::move(name), std::move(tmpl));
}

bool World::hasTemplate(std::string_view name) const {
    return m_templates.contains(name);
}

const Template& World::templateNamed(std::string_view name) const {
    auto it = m_templates.find(name);
    if (it == m_templates.end()) {
        contentError("template \"" + std::string(name) + "\" does not exist");
    }
    return it->second;
}

SceneObject& World::instantiateInactive(const Template& tmpl, SceneObject* parent) {
    SceneObject& root = createObject(tmpl.name, parent);
    // Built inactive so that no hook runs before the whole tree exists.
    root.m_activeSelf = false;
    root.m_activeInHierarchy = false;
    if (tmpl.build) {
        tmpl.build(root);
    }
    return root;
}

SceneObject& World::instantiate(const Template& tmpl, SceneObject* parent) {
    SceneObject& root = instantiateInactive(tmpl, parent);
    if (tmpl.active) {
        root.setActive(true);
    }
    return root;
}

SceneObject& World::instantiate(const Template& tmpl, Vec3 position, Quat rotation,
                                SceneObject* parent) {
    SceneObject& root = instantiateInactive(tmpl, parent);
    // The pose is set in world space before activation, so hooks that run on activation already
    // see the object where it belongs.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    if (tmpl.active) {
        root.setActive(true);
    }
    return root;
}

void World::addScene(std::string name, std::function<void(World&)> builder) {
    m_scenes.insert_or_assign(std::move(name), std::move(builder));
}

void World::loadScene(std::string_view name) {
    // Checked now, so that a wrong name fails at the caller and not at the end of the frame. When
    // several loads are asked for in one frame, the last one wins.
    if (!m_scenes.contains(name)) {
        contentError("scene \"" + std::string(name) + "\" does not exist");
    }
    m_pendingScene.assign(name);
}

// Deletes the old objects at once, while the passes hold plain component pointers; step()
// therefore calls it only after they are done, and hooks go through loadScene(). The name is
// looked up before clearing, so an unknown one leaves the current scene standing.
void World::loadSceneNow(std::string_view name) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) {
        contentError("scene \"" + std::string(name) + "\" does not exist");
    }
    clearScene();
    m_sceneName.assign(name);
    it->second(*this);
}

void World::clearScene() {
    // A copy, because destroy() can run disable hooks, and a root created there could reallocate
    // m_roots under the loop.
    const std::vector<SceneObject*> roots = m_roots;
    for (SceneObject* root : roots) {
        destroy(*root);
    }
    m_delayedDestroy.clear();
    processDestroyQueue();
    m_render->forgetDrawList();
}

void World::leaveCollision(SceneObject& object) {
    m_collision->leave(object);
}

void World::setTimeScale(float scale) {
    // Written so that a NaN fails the test too and leaves the old scale in place.
    if (scale >= 0.0f) {
        m_pendingTimeScale = scale;
    }
}

double World::realTime() const {
    return m_platform.display ? m_platform.display->realTime() : m_elapsedUnscaledTime;
}

void World::componentRunning(Component& c) {
    // Listed before the hook runs: a hook that disables and re-enables its own component
    // must not get it listed twice.
    c.m_running = true;
    if (c.m_updates) {
        c.m_updateSlot = m_updating.size();
        m_updating.push_back(&c);
    }
    if (c.m_lateUpdates) {
        c.m_lateUpdateSlot = m_lateUpdating.size();
        m_lateUpdating.push_back(&c);
    }
    if (!c.m_started) {
        queueStart(c);
    }
    c.engineEnabled();
    c.onEnable();
}

void World::componentStopped(Component& c) {
    c.m_running = false;
    // The slot may be out of date for a component that is not in a list, so the entry must still
    // point to it before it is blanked. Erasing here would shift the components behind it under a
    // running pass and make that pass skip one.
    for (auto [list, slot] :
         {std::pair{&m_updating, c.m_updateSlot}, std::pair{&m_lateUpdating, c.m_lateUpdateSlot}}) {
        if (slot < list->size() && (*list)[slot] == &c) {
            (*list)[slot] = nullptr;
            m_listHoles = true;
        }
    }
    c.engineDisabled();
    c.onDisable();
}

void World::queueStart(Component& c) {
    if (!c.m_startQueued) {
        c.m_startQueued = true;
        m_pendingStart.push_back(&c);
    }
}

// The size is read again on each turn, so a component queued by another's start() starts in the
// same round. Entries are null where deleteObject() removed the component.
void World::runPendingStarts() {
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i];
        if (!c) {
            continue;
        }
        // Cleared even when start() is not called: a component disabled before its turn drops out
        // here, and componentRunning() can queue it again later.
        c->m_startQueued = false;
        if (!c->m_started && c->m_running) {
            c->m_started = true;
            c->start();
        }
    }
    m_pendingStart.clear();
}

void World::updatePass() {
    // Fixed before the loop: a component that begins running in this pass is appended behind count
    // and waits for the next one. Entries are read through the index each time, as such an append
    // may reallocate the list.
    const std::size_t count = m_updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_updating[i];
        if (c && c->m_started) {
            c->update();
            // The hook turned out not to be overridden: never called again.
            if (!c->m_updates && m_updating[i] == c) {
                m_updating[i] = nullptr;
                m_listHoles = true;
            }
        }
    }
}

void World::lateUpdatePass() {
    const std::size_t count = m_lateUpdating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_lateUpdating[i];
        if (c && c->m_started) {
            c->lateUpdate();
            if (!c->m_lateUpdates && m_lateUpdating[i] == c) {
                m_lateUpdating[i] = nullptr;
                m_listHoles = true;
            }
        }
    }
    if (m_listHoles) {
        compactPassLists();
    }
}

// Closes the gaps without changing the order and renumbers the slots: A, null, C becomes A, C, and
// C's slot goes from 2 to 1. No pass may be walking either list at this point.
void World::compactPassLists() {
    std::erase(m_updating, nullptr);
    for (std::size_t i = 0; i < m_updating.size(); ++i) {
        m_updating[i]->m_updateSlot = i;
    }
    std::erase(m_lateUpdating, nullptr);
    for (std::size_t i = 0; i < m_lateUpdating.size(); ++i) {
        m_lateUpdating[i]->m_lateUpdateSlot = i;
    }
    m_listHoles = false;
}

void World::addTimer(Component& owner, std::string_view method, float delay, float rate,
                     bool repeating) {
    Timer t;
    t.owner = &owner;
    t.method.assign(method);
    // Counted from the clock the current frame reads, with a negative delay taken as none.
    // createdFrame makes even a zero delay wait for a later frame: asked for in frame 10, it fires
    // in frame 11 at the earliest.
    t.due = m_time.preciseTime + std::max(delay, 0.0f);
    t.rate = rate;
    t.repeating = repeating;
    t.createdFrame = m_time.frameCount;
    m_timers.push_back(std::move(t));
}

void World::cancelTimers(const Component& owner, std::string_view method, bool allMethods) {
    for (Timer& t : m_timers) {
        if (t.owner == &owner && (allMethods || t.method == method)) {
            // Only blanked, since a method called by fireTimers() may cancel timers while that
            // loop runs; the entry is erased at the end of the next unpaused fireTimers().
            t.owner = nullptr;
            m_timersChanged = true;
        }
    }
}

bool World::hasTimer(const Component& owner, std::string_view method, bool anyMethod) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) {
        return t.owner == &owner && (anyMethod || t.method == method);
    });
}

// Fires each due timer at most once a frame, even if a repeating one is several periods behind.
// firedFrame holds this across both passes of the first frame, so a timer fired by the startup
// pass is not fired again by the due pass.
void World::fireTimers(TimerPass pass) {
    if (m_time.timeScale <= 0.0f) {
        return;
    }
    const std::size_t count = m_timers.size();
    std::string method;
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = m_timers[i];
        if (!t.owner || m_time.frameCount <= t.createdFrame || t.firedFrame == m_time.frameCount ||
            m_time.preciseTime + Time::kDueTolerance < t.due) {
            continue;
        }
        // A zero delay asked for before the first frame runs ahead of that frame's updates.
        if (pass == TimerPass::StartupOnly && (t.createdFrame != 0 || t.due > 0.0)) {
            continue;
        }
        Component* owner = t.owner;
        // Copied because the called method may add timers, and a reallocated list would leave t
        // and its string dangling.
        method.assign(t.method);
        t.firedFrame = m_time.frameCount;
        if (t.repeating) {
            // Steps from the old due time and not from now, so lateness does not add up: with a
            // rate of 0.5, a timer due at 1.0 but fired at 1.01 is next due at 1.5.
            t.due += t.rate;
        } else {
            // Retired before the call, so the method finds its own timer gone when it asks
            // hasTimer() and can set a new one.
            t.owner = nullptr;
            m_timersChanged = true;
        }
        if (!owner->callMethod(method)) {
            // Reached by index again, as t may no longer be valid. A timer whose method could not
            // be called is dropped, even a repeating one.
            m_timers[i].owner = nullptr;
            m_timersChanged = true;
        }
    }
    if (m_timersChanged) {
        std::erase_if(m_timers, [](const Timer& t) { return t.owner == nullptr; });
        m_timersChanged = false;
    }
}

// Erases outright, unlike cancelTimers(), so it must not run while fireTimers() walks the list.
void World::removeTimersOf(const Component& c) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.owner == &c; });
}

void World::processDestroyQueue() {
    // Like waits and timers, no delayed destroy falls due while paused, although the first paused
    // frame reads the delta of the frame before it.
    const bool running = m_time.timeScale > 0.0f;
    for (std::size_t i = 0; i < m_delayedDestroy.size();) {
        if (running && m_delayedDestroy[i].due <= m_time.preciseTime + Time::kDueTolerance) {
            SceneObject* o = m_delayedDestroy[i].object;
            // Removed before destroy() runs, because hooks may add further delayed entries and
            // move the vector. The index stays put, as the next entry has slid into this place.
            m_delayedDestroy.erase(m_delayedDestroy.begin() + std::ptrdiff_t(i));
            destroy(*o);
        } else {
            ++i;
        }
    }
    // Deleting runs onDestroy hooks that may destroy more objects. Those go into the emptied
    // member queue, not the batch being walked, and the outer loop repeats until none are left.
    while (!m_destroyQueue.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(m_destroyQueue);
        for (SceneObject* o : queue) {
            // Only the address is compared, not followed: an earlier deletion, in this batch or a
            // previous one, may already have freed the object along with its parent.
            const bool alive = std::any_of(m_objects.begin(), m_objects.end(),
                                           [o](const auto& owned) { return owned.get() == o; });
            if (alive) {
                deleteObject(o);
            }
        }
    }
}

// Goes depth first, so children are torn down, last child first, before their parent's onDestroy
// hooks run. The loop ends because each deleted child detaches itself from its parent below.
void World::deleteObject(SceneObject* object) {
    while (!object->m_children.empty()) {
        deleteObject(object->m_children.back());
    }
    for (auto& c : object->m_components) {
        if (c->m_awoken) { // a component that never woke has nothing to tear down
            c->onDestroy();
        }
        removeTimersOf(*c);
        m_routines.stopAll(*c);
        std::replace(m_pendingStart.begin(), m_pendingStart.end(), c.get(),
                     static_cast<Component*>(nullptr));
    }
    if (object->m_parent) {
        object->m_parent->detachChild(object);
    } else {
        std::erase(m_roots, object);
    }
    // One object can have several delayed entries; all must go before it is freed, or a later
    // frame would follow a dangling pointer.
    std::erase_if(m_delayedDestroy,
                  [object](const DelayedDestroy& d) { return d.object == object; });
    // Last, because this frees the object and the steps above still use it.
    std::erase_if(m_objects, [object](const auto& owned) { return owned.get() == object; });
}

} // namespace sky
