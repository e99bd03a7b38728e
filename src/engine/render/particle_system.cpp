#include "engine/render/particle_system.h"

#include "engine/render/render_scene.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

constexpr float kGravity = 9.81f;
// Catching up takes steps no longer than this; a frame is one step.
constexpr double kCatchUpStep = 1.0 / 20.0;

// Calls f on every particle system of `object` and, when asked, of its descendants that
// are active.
template <class F> void forEachSystem(SceneObject& object, bool withChildren, const F& f) {
    for (const auto& c : object.components()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(c.get())) {
            f(*system);
        }
    }
    if (withChildren) {
        for (SceneObject* child : object.children()) {
            if (child->activeInHierarchy()) {
                forEachSystem(*child, true, f);
            }
        }
    }
}

// Field by field: a whole copy compiles to wide integer moves, which stall when they read
// floats stored one by one just before.
void storeFieldwise(Vec3& to, Vec3 from) {
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
}

} // namespace

// The particles start in the inline room, which exists only once the members are built.
ParticleSystem::ParticleSystem() {
    m_live = m_inlineLive.data();
    m_drawn = m_inlineDrawn.data();
}

std::uint64_t ParticleSystem::nextRandomSeed() {
    static std::uint64_t systems = 0;
    return ++systems * 0x9E3779B97F4A7C15ull;
}

// splitmix64: cheap, and good enough for where a spark flies.
float ParticleSystem::random() {
    std::uint64_t z = (m_randomState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    constexpr std::uint64_t kSteps = 1u << 24;
    return float(z % (kSteps + 1)) / float(kSteps);
}

// Each draw moves the state on by one fixed increment, so draws nobody uses can be skipped
// without changing the numbers that follow.
void ParticleSystem::skipRandom(int draws) {
    m_randomState += std::uint64_t(draws) * 0x9E3779B97F4A7C15ull;
}

// Uniform over the spherical cap whose edge has cosine `cosMax` about +Z.
Vec3 ParticleSystem::directionInCone(float cosMax) {
    const float z = cosMax + (1.0f - cosMax) * random();
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float a = glm::two_pi<float>() * random();
    return {ring * std::cos(a), ring * std::sin(a), z};
}

Vec3 ParticleSystem::pointInDisc(float radius) {
    const float r = radius * std::sqrt(random());
    const float a = glm::two_pi<float>() * random();
    return {r * std::cos(a), r * std::sin(a), 0.0f};
}

void ParticleSystem::reserve(std::size_t count) {
    const bool inline_ = m_live == m_inlineLive.data();
    if (count <= (inline_ ? kInlineParticles : m_heapLive.size())) {
        return;
    }
    m_heapLive.resize(count);
    m_heapDrawn.resize(count);
    if (inline_) {
        std::copy_n(m_inlineLive.begin(), m_alive, m_heapLive.begin());
        std::copy_n(m_inlineDrawn.begin(), m_alive, m_heapDrawn.begin());
    }
    m_live = m_heapLive.data();
    m_drawn = m_heapDrawn.data();
}

void ParticleSystem::setMaxParticles(int count) {
    catchUp();
    m_maxParticles = std::max(count, 0);
    reserve(std::size_t(m_maxParticles));
    m_alive = std::min(m_alive, std::size_t(m_maxParticles));
}

void ParticleSystem::play(bool withChildren) {
    forEachSystem(sceneObject(), withChildren, [](ParticleSystem& s) { s.playSelf(); });
}

void ParticleSystem::stop(bool withChildren) {
    forEachSystem(sceneObject(), withChildren, [](ParticleSystem& s) { s.stopSelf(); });
}

void ParticleSystem::clear(bool withChildren) {
    forEachSystem(sceneObject(), withChildren, [](ParticleSystem& s) { s.clearSelf(); });
}

// Playing an inactive effect does nothing: it starts afresh when its object is shown.
void ParticleSystem::playSelf() {
    catchUp();
    if (!isActiveAndEnabled() || m_emitting) {
        return;
    }
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0.0f;
    m_emitCarry = 0.0f;
    spawn(burstCount, lookNow());
}

void ParticleSystem::stopSelf() {
    catchUp();
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::clearSelf() {
    catchUp();
    m_alive = 0;
}

void ParticleSystem::emit(int count) {
    catchUp();
    if (isActiveAndEnabled()) {
        spawn(count, lookNow());
    }
}

bool ParticleSystem::isPlaying() {
    catchUp();
    return m_playing;
}

bool ParticleSystem::isEmitting() {
    catchUp();
    return m_emitting;
}

int ParticleSystem::particleCount() {
    catchUp();
    return int(m_alive);
}

std::span<const Particle> ParticleSystem::particles() {
    catchUp();
    return {m_drawn, m_alive};
}

void ParticleSystem::catchUp() {
    catchUp(world().render().particleTime());
}

// The drawn records are kept current as the simulation goes: every step places what it
// ages or spawns, so catching up reads the transform once and walks the particles once.
void ParticleSystem::catchUp(double now) {
    const double gap = now - m_simulatedUntil;
    m_simulatedUntil = now;
    if (gap <= 0.0) {
        // A local effect follows its object even while time stands still.
        if (simulationSpace == SimulationSpace::Local && m_alive > 0 &&
            transform().version() != m_drawnAtVersion) {
            updateDrawn();
        }
        return;
    }
    if (m_alive == 0 && !m_emitting) {
        m_playing = false; // a single cycle has run out, or nothing ever started
        return;
    }
    const Look look = lookNow();
    if (gap <= kCatchUpStep) {
        advance(float(gap), look); // the every-frame case: one step, nothing to split
        return;
    }
    // Only the last lifetime of a long stretch leaves particles alive at its end, so what
    // comes before it is skipped in one go: minutes nobody watched cost no more than one.
    const double tail = std::min(gap, double(longestLifetime()) + kCatchUpStep);
    if (gap > tail) {
        fastForward(float(gap - tail), look);
    }
    const int steps = std::max(1, int(std::ceil(tail / kCatchUpStep)));
    const float dt = float(tail / steps);
    for (int i = 0; i < steps; ++i) {
        advance(dt, look);
    }
}

inline ParticleSystem::Look ParticleSystem::lookNow() {
    Look look;
    look.sizeFade = endSizeFactor - 1.0f;
    look.alphaFade = endAlpha - 1.0f;
    if (simulationSpace == SimulationSpace::Local) {
        const Transform& t = transform();
        m_drawnAtVersion = t.version();
        look.local = true;
        look.origin = t.position();
        // Particles that sit on the object's origin, and still spawns from a point, are
        // placed the same whatever its rotation: a glow does without that read.
        if (m_alive == 0) {
            m_allAtOrigin = true;
        }
        const bool stillFromPoint = gravity == 0.0f && startSpeed == 0.0f && shapeRadius == 0.0f;
        if (!m_allAtOrigin || !stillFromPoint) {
            look.rotation = t.rotation();
        }
    }
    return look;
}

float ParticleSystem::longestLifetime() const {
    float longest = std::max(startLifetime, 0.0f);
    for (std::size_t i = 0; i < m_alive; ++i) {
        longest = std::max(longest, m_live[i].lifetime - m_live[i].age);
    }
    return longest;
}

// Ages what lives and runs the emission cycle on without emitting: whatever it would have
// emitted dies before the stretch ends.
void ParticleSystem::fastForward(float dt, const Look& look) {
    age(dt, look);
    if (!m_emitting) {
        return;
    }
    m_cycleTime += dt;
    if (m_cycleTime < duration) {
        return;
    }
    if (looping && duration > 0.0f) {
        m_cycleTime = std::fmod(m_cycleTime, duration);
    } else {
        m_emitting = false;
    }
}

inline void ParticleSystem::advance(float dt, const Look& look) {
    age(dt, look);
    if (m_emitting) {
        advanceCycle(dt, look);
    } else if (m_playing && m_alive == 0) {
        m_playing = false;
    }
}

inline void ParticleSystem::place(const LiveParticle& live, Particle& drawn, const Look& look) {
    storeFieldwise(drawn.position,
                   look.local ? look.origin + look.rotation * live.offset : live.offset);
    fade(live, drawn, look);
}

// A live particle's age stays below its lifetime, so the fade needs no clamp.
inline void ParticleSystem::fade(const LiveParticle& live, Particle& drawn, const Look& look) {
    const float t = live.age / live.lifetime;
    drawn.size = live.startSize * (1.0f + look.sizeFade * t);
    drawn.colour.a = live.startAlpha * (1.0f + look.alphaFade * t);
}

// Most effects are trails of still particles and glows on their object: their steps leave
// the motion out and touch the drawn positions only where they can change.
void ParticleSystem::age(float dt, const Look& look) {
    Vec3 pullStep(0.0f);
    if (gravity != 0.0f) {
        m_allAtOrigin = false;
        m_still = false;
        const Vec3 worldPull(0.0f, -gravity * kGravity, 0.0f);
        const Vec3 pull = look.local ? glm::inverse(look.rotation) * worldPull : worldPull;
        pullStep = pull * dt;
    }
    if (!look.local && m_still) {
        ageAs<Placing::Kept>(dt, pullStep, look);
    } else if (look.local && m_allAtOrigin) {
        ageAs<Placing::AtOrigin>(dt, pullStep, look);
    } else {
        ageAs<Placing::Moved>(dt, pullStep, look);
    }
}

// Works on local copies of the arrays and the count: the drawn records written in the loop
// could otherwise alias them, and every particle would reload them. On the origin the zero
// offset is still added, as the moving form does, so an origin's -0 is drawn as +0 alike.
template <ParticleSystem::Placing placing>
void ParticleSystem::ageAs(float dt, Vec3 pullStep, const Look& look) {
    LiveParticle* const live = m_live;
    Particle* const drawn = m_drawn;
    const Vec3 origin = look.origin + Vec3(0.0f);
    std::size_t alive = m_alive;
    std::size_t i = 0;
    while (i < alive) {
        LiveParticle& p = live[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Order is free: particles blend without sorting.
            p = live[--alive];
            drawn[i] = drawn[alive];
            continue;
        }
        if constexpr (placing == Placing::Moved) {
            p.velocity += pullStep;
            p.offset += p.velocity * dt;
            place(p, drawn[i], look);
        } else {
            if constexpr (placing == Placing::AtOrigin) {
                storeFieldwise(drawn[i].position, origin);
            }
            fade(p, drawn[i], look);
        }
        ++i;
    }
    m_alive = alive;
}

void ParticleSystem::advanceCycle(float dt, const Look& look) {
    m_cycleTime += dt;
    m_emitCarry += std::max(emissionRate, 0.0f) * dt;
    const int due = int(m_emitCarry);
    m_emitCarry -= float(due);
    if (due > 0) {
        spawn(due, look);
    }
    if (m_cycleTime < duration) {
        return;
    }
    if (looping && duration > 0.0f) {
        m_cycleTime = std::fmod(m_cycleTime, duration);
        spawn(burstCount, look);
    } else {
        m_emitting = false;
    }
}

void ParticleSystem::spawn(int count, const Look& look) {
    if (count <= 0 || m_alive >= std::size_t(m_maxParticles)) {
        return;
    }
    const bool world = simulationSpace == SimulationSpace::World;
    const auto room = [&](int i) { return i < count && m_alive < std::size_t(m_maxParticles); };
    const Vec3 origin = world ? transform().position() : Vec3(0.0f);
    // Without speed or extent every particle leaves still from the object's position, whatever
    // its rotation: glows and trails skip the trigonometry yet take the same random draws.
    if (startSpeed == 0.0f && shapeRadius == 0.0f) {
        const int draws = shape == EmitterShape::Cone ? 4 : 3;
        for (int i = 0; room(i); ++i) {
            skipRandom(draws);
            addParticle(origin, Vec3(0.0f), look);
        }
        return;
    }
    const Quat rotation = world ? transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float halfAngle = shape == EmitterShape::Cone ? shapeAngle : 180.0f;
    const float cosMax = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
    for (int i = 0; room(i); ++i) {
        const Vec3 localDirection = directionInCone(cosMax);
        const Vec3 localStart = shape == EmitterShape::Cone
                                    ? pointInDisc(shapeRadius)
                                    : localDirection * shapeRadius * random();
        addParticle(origin + rotation * localStart, rotation * localDirection * startSpeed, look);
    }
}

void ParticleSystem::addParticle(Vec3 offset, Vec3 velocity, const Look& look) {
    if (m_alive == 0) {
        m_still = true;
    }
    if (velocity != Vec3(0.0f)) {
        m_still = false;
    }
    if (offset != Vec3(0.0f) || velocity != Vec3(0.0f)) {
        m_allAtOrigin = false;
    }
    m_live[m_alive] = {offset,    velocity,     0.0f, std::max(startLifetime, 1e-4f),
                       startSize, startColour.a};
    m_drawn[m_alive].colour = startColour;
    place(m_live[m_alive], m_drawn[m_alive], look);
    ++m_alive;
}

void ParticleSystem::updateDrawn() {
    const Look look = lookNow();
    for (std::size_t i = 0; i < m_alive; ++i) {
        place(m_live[i], m_drawn[i], look);
    }
}

void ParticleSystem::engineEnabled() {
    world().render().add(*this);
    m_simulatedUntil = world().render().particleTime(); // nothing ran while it was away
    reserve(std::size_t(m_maxParticles));
    if (playOnAwake) {
        playSelf();
    }
}

void ParticleSystem::engineDisabled() {
    world().render().remove(*this);
    stopSelf();
    clearSelf();
}

} // namespace sky
