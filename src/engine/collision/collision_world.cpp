#include "engine/collision/collision_world.h"

#include "engine/collision/character_controller.h"
#include "engine/collision/collider.h"
#include "engine/collision/geometry_overlap.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/trigger_broadphase.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

// Optimised builds see through Bullet's inline box code and warn about it; it is not ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <btBulletCollisionCommon.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace sky {

namespace {

// Bullet's default margin, shrunk for boxes thinner than it so they keep their size.
constexpr float kBoxMargin = 0.04f;
// A ray without a distance limit still needs an end point.
constexpr float kFarRay = 1.0e5f;
// Sweeps that graze a surface while moving away from it are not stopped by it.
constexpr float kSeparatingDot = -1.0e-4f;
constexpr std::uint32_t kNoPair = std::numeric_limits<std::uint32_t>::max();

btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform toBt(Vec3 position, Quat rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                       toBt(position));
}

float boxMargin(Vec3 half) {
    return std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z}));
}

class SizedBox : public btBoxShape {
public:
    SizedBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void resize(Vec3 half) {
        const float margin = boxMargin(half);
        m_collisionMargin = margin;
        m_implicitShapeDimensions = toBt(half) - btVector3(margin, margin, margin);
    }
};

class SizedCapsule : public btCapsuleShape {
public:
    SizedCapsule() : btCapsuleShape(0.5f, 1.0f) {}
    void resize(float radius, float halfHeight) {
        m_implicitShapeDimensions.setValue(radius, halfHeight, radius);
        m_collisionMargin = radius; // a capsule's radius is its margin
    }
};

// The mask bit of a collider's layer for ray masks: none for layers outside 0..31.
std::uint32_t layerBit(int layer) {
    return LayerMatrix::valid(layer) ? layerMask(layer) : 0u;
}

} // namespace

// What the collision world keeps for a collider, from its first activation to its
// destruction, so that pooled objects come and go without allocating.
struct ColliderEntry : TriggerVolume {
    explicit ColliderEntry(Collider& owner)
        : collider(&owner), controller(dynamic_cast<CharacterController*>(&owner)) {}

    Collider* collider;
    CharacterController* controller;
    btCollisionObject object;
    SizedBox box;
    btSphereShape sphere{0.5f};
    SizedCapsule capsule;
    ColliderGeometry geometry;
    unsigned version = 0;
    std::size_t liveIndex = 0;
    // Its first pair in the list of the step that counted `pairStep`; none from another step.
    std::uint32_t firstPair = kNoPair;
    std::uint64_t pairStep = 0;
    bool inWorld = false;  // enabled and active: takes part in the trigger pass
    bool inBullet = false; // solid: blocks controllers and rays
    bool fresh = false;    // joined since the last step: its settings may still be being written
};

namespace {

ColliderEntry& entryOf(const btCollisionObject* object) {
    return *static_cast<ColliderEntry*>(object->getUserPointer());
}
ColliderEntry& entryOf(const btBroadphaseProxy* proxy) {
    return entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Who is moving, for the rule of what stops it.
struct Mover {
    const SceneObject* body;
    std::uint32_t meets; // the layers it collides with
};

// What stops a controller: solid colliders of other bodies on layers it meets, controllers
// only while they detect collisions.
bool blocks(const ColliderEntry& e, const Mover& mover) {
    if (e.collider->isTrigger || e.body == mover.body ||
        (mover.meets & LayerMatrix::bitOf(e.layer)) == 0) {
        return false;
    }
    return !e.controller || e.controller->detectCollisions;
}

// A straight rise or drop of an upright capsule against level boxes beyond its leading cap,
// worked out exactly: that is most of a controller's sweeps, and Bullet's general cast costs
// many times more. The boxes are rounded by their margin just as Bullet sees them, so both
// give the same contact. Nothing when some candidate needs the general cast.
struct VerticalSweep {
    std::optional<CollisionWorld::SweepHit> hit;
};

std::optional<VerticalSweep> verticalAmongLevelBoxes(const std::vector<ColliderEntry*>& solid,
                                                     const Mover& mover,
                                                     const ColliderGeometry& capsule, Vec3 centre,
                                                     float rise) {
    const float up = rise > 0.0f ? 1.0f : -1.0f;
    const float distance = std::abs(rise);
    const Vec3 cap = centre + Vec3(0.0f, up * capsule.halfHeight, 0.0f);
    // Bullet's cast stops up to a couple of millimetres short of a curved surface; anything
    // that close to being in reach is left to it.
    constexpr float kTolerance = 5.0e-3f;
    const float reach = capsule.radius + kTolerance;
    const Vec3 extent(reach, capsule.halfHeight + reach, reach);
    const Bounds swept{centre - extent - Vec3(0.0f, up < 0.0f ? distance : 0.0f, 0.0f),
                       centre + extent + Vec3(0.0f, up > 0.0f ? distance : 0.0f, 0.0f)};
    VerticalSweep sweep;
    for (const ColliderEntry* e : solid) {
        if (!e->bounds.overlaps(swept) || !blocks(*e, mover)) {
            continue;
        }
        const ColliderGeometry& box = e->geometry;
        const float nearFace = up > 0.0f ? e->bounds.min.y : e->bounds.max.y;
        if (box.kind != ColliderGeometry::Kind::Box ||
            box.rotation != Quat(1.0f, 0.0f, 0.0f, 0.0f) || up * (nearFace - cap.y) < 0.0f) {
            return std::nullopt;
        }
        const float margin = boxMargin(box.halfExtents);
        const Vec3 inner = box.halfExtents - Vec3(margin);
        const float innerFace = box.position.y - up * inner.y;
        const Vec3 nearest(std::clamp(cap.x, box.position.x - inner.x, box.position.x + inner.x),
                           innerFace,
                           std::clamp(cap.z, box.position.z - inner.z, box.position.z + inner.z));
        const float across = glm::length(Vec3(cap.x - nearest.x, 0.0f, cap.z - nearest.z));
        const float rounded = capsule.radius + margin;
        if (across >= rounded) {
            continue;
        }
        const float contact = innerFace - up * std::sqrt(rounded * rounded - across * across);
        const float travelled = up * (contact - cap.y);
        if (travelled < 0.0f) {
            return std::nullopt; // already touching: Bullet decides what that means
        }
        if (travelled > distance + kTolerance) {
            continue;
        }
        if (across > 0.0f) {
            return std::nullopt; // a rounded edge
        }
        if (travelled <= distance && (!sweep.hit || travelled < sweep.hit->distance)) {
            sweep.hit = CollisionWorld::SweepHit{travelled, Vec3(0.0f, -up, 0.0f),
                                                 Vec3(cap.x, innerFace - up * margin, cap.z)};
        }
    }
    return sweep;
}

// The space the capsule's whole sweep passes through, with room for the cast's own
// tolerances: a collider whose bounds lie outside it cannot stop the sweep.
Bounds sweptReach(const ColliderGeometry& capsule, Vec3 centre, Vec3 motion) {
    constexpr float kReach = 0.05f;
    const float side = capsule.radius + kReach;
    const Vec3 extent(side, capsule.halfHeight + side, side);
    const Vec3 end = centre + motion;
    return {glm::min(centre, end) - extent, glm::max(centre, end) + extent};
}

bool blocksWithin(const ColliderEntry& e, const Mover& mover, const Bounds& reach) {
    return e.bounds.overlaps(reach) && blocks(e, mover);
}

// Without any collider that could stop the mover within reach the cast could only come
// back empty.
bool anyBlockerNear(const std::vector<ColliderEntry*>& solid, const Mover& mover,
                    const Bounds& reach) {
    return std::any_of(solid.begin(), solid.end(),
                       [&](const ColliderEntry* e) { return blocksWithin(*e, mover, reach); });
}

// Bullet's broadphase bounds are looser than ours, and each collider it casts against costs
// a full time-of-impact search: the cast meets only what could stop it, as above.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const Mover& mover, const Bounds& reach, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_mover(mover), m_reach(reach),
          m_direction((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocksWithin(entryOf(proxy), m_mover, m_reach);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        if (normal.dot(m_direction) > kSeparatingDot) {
            return 1.0f;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    Mover m_mover;
    Bounds m_reach;
    btVector3 m_direction;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), m_mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (layerBit(entryOf(proxy).collider->layer()) & m_mask) != 0;
    }

private:
    std::uint32_t m_mask;
};

class ProbeCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    ProbeCallback(const Mover& mover, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), m_mover(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocks(entryOf(proxy), m_mover);
    }

private:
    Mover m_mover;
};

enum class TriggerMessage { Enter, Stay, Exit };

struct TriggerPair {
    int firstId = 0; // the lower instance id, so the order of messages is reproducible
    int secondId = 0;
    ColliderEntry* first = nullptr;
    ColliderEntry* second = nullptr;
    bool firstTold = false; // that side has heard the Enter
    bool secondTold = false;
    bool ended = false; // a collider left since the step that found it: its Exit is told

    bool operator<(const TriggerPair& o) const {
        return firstId != o.firstId ? firstId < o.firstId : secondId < o.secondId;
    }
    bool sameAs(const TriggerPair& o) const {
        return firstId == o.firstId && secondId == o.secondId;
    }
};

TriggerPair makePair(ColliderEntry& a, ColliderEntry& b) {
    TriggerPair p;
    const bool aFirst = a.collider->instanceId() < b.collider->instanceId();
    p.first = aFirst ? &a : &b;
    p.second = aFirst ? &b : &a;
    p.firstId = p.first->collider->instanceId();
    p.secondId = p.second->collider->instanceId();
    return p;
}

struct PendingMessage {
    TriggerPair pair;
    TriggerMessage message;
};

// The next pair of each side in the step's list, so that a collider leaving finds its own
// pairs without a search through every pair.
struct PairLinks {
    std::uint32_t nextOfFirst = 0;
    std::uint32_t nextOfSecond = 0;
};

// Bullet's copy of the shape and pose, kept only for the colliders Bullet holds.
void shapeInBullet(ColliderEntry& e) {
    const ColliderGeometry& g = e.geometry;
    switch (g.kind) {
    case ColliderGeometry::Kind::Box:
        e.box.resize(g.halfExtents);
        e.object.setCollisionShape(&e.box);
        break;
    case ColliderGeometry::Kind::Sphere:
        e.sphere.setUnscaledRadius(g.radius);
        e.object.setCollisionShape(&e.sphere);
        break;
    case ColliderGeometry::Kind::Capsule:
        e.capsule.resize(g.radius, g.halfHeight);
        e.object.setCollisionShape(&e.capsule);
        break;
    }
    e.object.setWorldTransform(toBt(g.position, g.rotation));
}

// The trigger side hears on its own object; the other side on its body's object.
SceneObject& listenerOf(const Collider& c) {
    if (!c.isTrigger && c.attachedBody()) {
        return *c.attachedBody();
    }
    return c.sceneObject();
}

void tell(TriggerMessage message, Collider& side, Collider& other) {
    SceneObject& listener = listenerOf(side);
    // Index loop: a handler may add components; disabled ones are told too.
    for (std::size_t i = 0; i < listener.components().size(); ++i) {
        if (!listener.activeInHierarchy()) {
            return;
        }
        Component& c = *listener.components()[i];
        switch (message) {
        case TriggerMessage::Enter:
            c.onTriggerEnter(other);
            break;
        case TriggerMessage::Stay:
            c.onTriggerStay(other);
            break;
        case TriggerMessage::Exit:
            c.onTriggerExit(other);
            break;
        }
    }
}

SceneObject* findBody(const Collider& c) {
    if (dynamic_cast<const CharacterController*>(&c)) {
        return &c.sceneObject();
    }
    for (SceneObject* o = &c.sceneObject(); o; o = o->parent()) {
        if (o->getComponent<Rigidbody>() || o->getComponent<CharacterController>()) {
            return o;
        }
    }
    return nullptr;
}

// The world only sweeps shapes and casts rays, which need neither contact manifolds nor pair
// algorithms. Bullet's default pools hold 4096 of each (4.4 MB, every page written as it
// links their free lists); should something ask for one, Bullet takes it from the heap.
btDefaultCollisionConstructionInfo unusedPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1;
    return info;
}

} // namespace

struct CollisionWorld::Native {
    btDefaultCollisionConfiguration configuration{unusedPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    SizedCapsule sweepShape;
    LayerMatrix layers;

    std::vector<ColliderEntry*> live;
    TriggerBroadphase triggers;
    std::vector<TriggerBroadphase::Candidate> candidates;
    std::vector<SceneObject*> newBodies; // whose colliders may belong to another body now
    std::vector<TriggerPair> pairs;      // overlapping now, sorted; ended ones stay till the step
    std::vector<PairLinks> pairLinks;    // beside the pairs
    std::uint64_t pairStep = 0;          // counts the lists of pairs linked
    std::vector<TriggerPair> found;
    std::vector<PendingMessage> messages;

    std::vector<ColliderEntry*> solid; // the live ones in Bullet
    std::vector<ColliderEntry*> fresh; // joined since the last step

    // Triggers stay out of Bullet: they block nothing, and the trigger pass has its own sort.
    void placeInBullet(ColliderEntry& e) {
        const bool inBullet = !e.trigger && e.inWorld;
        if (inBullet && !e.inBullet) {
            shapeInBullet(e);
            world.addCollisionObject(&e.object);
            solid.push_back(&e);
        } else if (!inBullet && e.inBullet) {
            world.removeCollisionObject(&e.object);
            solid.erase(std::find(solid.begin(), solid.end(), &e));
        }
        e.inBullet = inBullet;
    }

    // Messages are delivered in the pairs' own order, so the pair is nearly always at the
    // cursor or just past it. An ended pair is not found.
    TriggerPair* findPair(const TriggerPair& key, std::size_t& cursor) {
        for (std::size_t at = cursor; at < pairs.size() && at <= cursor + 1; ++at) {
            if (pairs[at].sameAs(key)) {
                cursor = at;
                return pairs[at].ended ? nullptr : &pairs[at];
            }
        }
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
        if (it == pairs.end() || !it->sameAs(key)) {
            return nullptr;
        }
        cursor = std::size_t(it - pairs.begin());
        return it->ended ? nullptr : &*it;
    }

    // Each collider's pairs chained in the list's order, from its first.
    void linkPairs() {
        ++pairStep;
        pairLinks.resize(pairs.size());
        for (std::size_t i = pairs.size(); i-- > 0;) {
            const TriggerPair& p = pairs[i];
            pairLinks[i] = {firstPairOf(*p.first), firstPairOf(*p.second)};
            for (ColliderEntry* side : {p.first, p.second}) {
                side->firstPair = std::uint32_t(i);
                side->pairStep = pairStep;
            }
        }
    }
    std::uint32_t firstPairOf(const ColliderEntry& e) const {
        return e.pairStep == pairStep ? e.firstPair : kNoPair;
    }
    // By address alone: a handler told of an earlier pair may have freed the entry.
    std::uint32_t nextPairOf(const ColliderEntry* e, std::uint32_t pair) const {
        const PairLinks& links = pairLinks[pair];
        return pairs[pair].first == e ? links.nextOfFirst : links.nextOfSecond;
    }
};

CollisionWorld::CollisionWorld(World& world)
    : m_world(world), m_native(std::make_unique<Native>()) {
    m_native->live.reserve(256);
    m_native->candidates.reserve(256);
    m_native->solid.reserve(64);
    m_native->fresh.reserve(64);
    m_native->newBodies.reserve(16);
    m_native->pairs.reserve(256);
    m_native->pairLinks.reserve(256);
    m_native->found.reserve(256);
    m_native->messages.reserve(256);
}

CollisionWorld::~CollisionWorld() {
    assert(m_native->live.empty() && "colliders outlived the collision world");
}

namespace {

void applyGeometry(ColliderEntry& e, btCollisionWorld& world) {
    e.bounds = boundsOf(e.geometry);
    if (e.inBullet) {
        shapeInBullet(e);
        world.updateSingleAabb(&e.object);
    }
}

} // namespace

void CollisionWorld::add(Collider& collider) {
    Native& n = *m_native;
    if (!collider.m_entry) {
        collider.m_entry = new ColliderEntry(collider);
        collider.m_entry->object.setUserPointer(collider.m_entry);
    }
    ColliderEntry& e = *collider.m_entry;
    if (e.inWorld) {
        return;
    }
    e.body = findBody(collider);
    collider.m_body = e.body;
    e.trigger = collider.isTrigger;
    e.layer = collider.layer();
    e.geometry = collider.worldGeometry();
    e.version = collider.transform().version();
    applyGeometry(e, n.world);
    e.inWorld = true;
    n.placeInBullet(e);
    if (!e.fresh) {
        e.fresh = true;
        n.fresh.push_back(&e);
    }
    e.liveIndex = n.live.size();
    n.live.push_back(&e);
    n.triggers.add(e);
    if (e.controller) {
        bodiesChanged(collider.sceneObject()); // colliders beside or below it belong to it
    }
}

void CollisionWorld::remove(Collider& collider) {
    Native& n = *m_native;
    ColliderEntry* e = collider.m_entry;
    if (!e || !e->inWorld) {
        return;
    }
    e->inWorld = false;
    n.placeInBullet(*e);
    if (e->fresh) {
        e->fresh = false;
        n.fresh.erase(std::find(n.fresh.begin(), n.fresh.end(), e));
    }
    ColliderEntry* last = n.live.back();
    n.live[e->liveIndex] = last;
    last->liveIndex = e->liveIndex;
    n.live.pop_back();
    n.triggers.remove(*e);
    // Exits at once, one pair at a time in the pairs' order: a handler may take other
    // colliders away too, ending pairs of this one.
    for (std::uint32_t at = n.firstPairOf(*e); at != kNoPair;) {
        TriggerPair& ending = n.pairs[at];
        at = n.nextPairOf(e, at);
        if (ending.ended) {
            continue;
        }
        ending.ended = true;
        const TriggerPair pair = ending;
        if (pair.firstTold) {
            tell(TriggerMessage::Exit, *pair.first->collider, *pair.second->collider);
        }
        if (pair.secondTold) {
            tell(TriggerMessage::Exit, *pair.second->collider, *pair.first->collider);
        }
    }
}

void CollisionWorld::leave(SceneObject& object) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        if (auto* collider = dynamic_cast<Collider*>(object.components()[i].get())) {
            remove(*collider);
        }
    }
    // Nothing below it is in the world now, and it may be freed before the next look.
    std::erase(m_native->newBodies, &object);
}

void CollisionWorld::release(Collider& collider) {
    remove(collider);
    delete collider.m_entry;
    collider.m_entry = nullptr;
}

void CollisionWorld::bodiesChanged(SceneObject& where) {
    m_native->newBodies.push_back(&where);
}

// Only the colliders at or below where a body joined can belong to another body now: those
// are looked up again, by a walk down from there rather than a look up from every collider.
void CollisionWorld::refreshBodies() {
    Native& n = *m_native;
    for (SceneObject* where : n.newBodies) {
        refreshBodiesUnder(*where);
    }
    n.newBodies.clear();
}

void CollisionWorld::refreshBodiesUnder(SceneObject& object) {
    if (!object.activeInHierarchy()) {
        return; // its colliders and those below it have left the world
    }
    for (const std::unique_ptr<Component>& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (collider && collider->m_entry && collider->m_entry->inWorld) {
            SceneObject* body = findBody(*collider);
            collider->m_entry->body = body;
            collider->m_body = body;
        }
    }
    for (SceneObject* child : object.children()) {
        refreshBodiesUnder(*child);
    }
}

void CollisionWorld::synchronise(bool everything) {
    Native& n = *m_native;
    if (!n.newBodies.empty()) {
        refreshBodies();
    }
    if (everything) {
        for (ColliderEntry* e : n.live) {
            e->fresh = false;
            synchronise(*e, true);
        }
        n.fresh.clear();
        return;
    }
    // Between steps only what blocks matters, and what joined since: its settings may have
    // been written after it was added.
    for (ColliderEntry* e : n.fresh) {
        synchronise(*e, true);
    }
    for (ColliderEntry* e : n.solid) {
        synchronise(*e, false);
    }
}

void CollisionWorld::synchronise(ColliderEntry& e, bool settings) {
    Native& n = *m_native;
    if (settings && e.trigger != e.collider->isTrigger) {
        e.trigger = e.collider->isTrigger;
        n.placeInBullet(e);
    }
    if (settings) {
        e.layer = e.collider->layer();
    }
    const unsigned version = e.collider->transform().version();
    if (version == e.version && !settings) {
        return;
    }
    e.version = version;
    const ColliderGeometry geometry = e.collider->worldGeometry();
    if (!(geometry == e.geometry)) {
        e.geometry = geometry;
        applyGeometry(e, n.world);
    }
}

void CollisionWorld::moved(Collider& collider) {
    ColliderEntry* e = collider.m_entry;
    if (!e || !e->inWorld) {
        return;
    }
    e->version = collider.transform().version();
    e->geometry = collider.worldGeometry();
    applyGeometry(*e, m_native->world);
}

void CollisionWorld::setLayerCollision(int a, int b, bool collide) {
    m_native->layers.set(a, b, collide);
}

bool CollisionWorld::layersCollide(int a, int b) const {
    return (m_native->layers.meets(a) & LayerMatrix::bitOf(b)) != 0;
}

void CollisionWorld::step() {
    Native& n = *m_native;
    synchronise(true);
    findOverlaps();
    std::sort(n.found.begin(), n.found.end());
    n.found.erase(
        std::unique(n.found.begin(), n.found.end(),
                    [](const TriggerPair& a, const TriggerPair& b) { return a.sameAs(b); }),
        n.found.end());

    n.messages.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n.pairs.size() || j < n.found.size()) {
        if (i < n.pairs.size() && n.pairs[i].ended) {
            ++i; // its Exit was told as its collider left
        } else if (j == n.found.size() || (i < n.pairs.size() && n.pairs[i] < n.found[j])) {
            n.messages.push_back({n.pairs[i++], TriggerMessage::Exit});
        } else if (i == n.pairs.size() || n.found[j] < n.pairs[i]) {
            n.messages.push_back({n.found[j++], TriggerMessage::Enter});
        } else {
            n.found[j].firstTold = n.pairs[i].firstTold;
            n.found[j].secondTold = n.pairs[i].secondTold;
            n.messages.push_back({n.found[j++], TriggerMessage::Stay});
            ++i;
        }
    }
    n.pairs.swap(n.found);
    n.linkPairs();
    deliver();
}

void CollisionWorld::findOverlaps() {
    Native& n = *m_native;
    n.triggers.findCandidates(n.layers, n.candidates);
    n.found.clear();
    for (const TriggerBroadphase::Candidate& c : n.candidates) {
        auto& a = static_cast<ColliderEntry&>(*c.first);
        auto& b = static_cast<ColliderEntry&>(*c.second);
        if (overlaps(a.geometry, b.geometry)) {
            n.found.push_back(makePair(a, b));
        }
    }
}

void CollisionWorld::deliver() {
    Native& n = *m_native;
    std::size_t cursor = 0;
    for (std::size_t k = 0; k < n.messages.size(); ++k) {
        const PendingMessage m = n.messages[k];
        Collider& first = *m.pair.first->collider;
        Collider& second = *m.pair.second->collider;
        if (m.message == TriggerMessage::Exit) {
            if (m.pair.firstTold) {
                tell(TriggerMessage::Exit, first, second);
            }
            if (m.pair.secondTold) {
                tell(TriggerMessage::Exit, second, first);
            }
            continue;
        }
        // Each side only while the pair still stands: an earlier handler may have ended it.
        if (TriggerPair* p = n.findPair(m.pair, cursor)) {
            p->firstTold = true;
            tell(m.message, first, second);
        }
        if (TriggerPair* p = n.findPair(m.pair, cursor)) {
            p->secondTold = true;
            tell(m.message, second, first);
        }
    }
}

std::optional<CollisionWorld::SweepHit> CollisionWorld::sweep(const CharacterController& mover,
                                                              Vec3 centre, Vec3 motion) {
    Native& n = *m_native;
    if (glm::length(motion) <= 0.0f) {
        return std::nullopt;
    }
    const ColliderGeometry g = mover.worldGeometry();
    const Mover who{&mover.sceneObject(), n.layers.meets(mover.layer())};
    if (m_exactVerticalSweeps && motion.x == 0.0f && motion.z == 0.0f) {
        if (const auto vertical = verticalAmongLevelBoxes(n.solid, who, g, centre, motion.y)) {
            return vertical->hit;
        }
    }
    const Bounds reach = sweptReach(g, centre, motion);
    if (!anyBlockerNear(n.solid, who, reach)) {
        return std::nullopt;
    }
    n.sweepShape.resize(g.radius, g.halfHeight);
    const btTransform from = toBt(centre, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const btTransform to = toBt(centre + motion, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    SweepCallback callback(who, reach, from.getOrigin(), to.getOrigin());
    n.world.convexSweepTest(&n.sweepShape, from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return SweepHit{callback.m_closestHitFraction * glm::length(motion),
                    glm::normalize(toVec(callback.m_hitNormalWorld)),
                    toVec(callback.m_hitPointWorld)};
}

std::optional<CollisionWorld::SweepHit> CollisionWorld::probe(const CharacterController& mover,
                                                              Vec3 from, Vec3 motion) {
    Native& n = *m_native;
    const btVector3 start = toBt(from);
    const btVector3 end = toBt(from + motion);
    const Mover who{&mover.sceneObject(), n.layers.meets(mover.layer())};
    ProbeCallback callback(who, start, end);
    n.world.rayTest(start, end, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    return SweepHit{callback.m_closestHitFraction * glm::length(motion),
                    glm::normalize(toVec(callback.m_hitNormalWorld)),
                    toVec(callback.m_hitPointWorld)};
}

std::optional<RaycastHit> CollisionWorld::raycast(const Ray& ray, float maxDistance,
                                                  std::uint32_t layerMask) {
    Native& n = *m_native;
    synchronise(false);
    const float reach = std::isfinite(maxDistance) ? maxDistance : kFarRay;
    if (reach <= 0.0f || glm::length(ray.direction) <= 0.0f) {
        return std::nullopt;
    }
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + glm::normalize(ray.direction) * reach);
    RayCallback callback(from, to, layerMask);
    n.world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = entryOf(callback.m_collisionObject).collider;
    hit.point = toVec(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(callback.m_hitNormalWorld));
    hit.distance = callback.m_closestHitFraction * reach;
    return hit;
}

std::optional<RaycastHit> CollisionWorld::raycastFromScreen(Vec3 screenPoint, float maxDistance,
                                                            std::uint32_t layerMask) {
    const Camera* camera = Camera::main(m_world);
    if (!camera) {
        return std::nullopt;
    }
    return raycast(camera->screenPointToRay(screenPoint), maxDistance, layerMask);
}

} // namespace sky
