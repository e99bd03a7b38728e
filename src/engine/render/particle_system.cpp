#include "engine/render/particle_system.h"

#include "core/maths.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <glm/gtc/constants.hpp>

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

} // namespace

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

// Uniform over the spherical cap within `halfAngle` degrees of +Z.
Vec3 ParticleSystem::directionInCone(float halfAngle) {
    const float cosMax = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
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
    if (m_live.size() < count) {
        m_live.resize(count);
        m_drawn.resize(count);
    }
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
    spawn(burstCount);
    updateDrawn();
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
        spawn(count);
        updateDrawn();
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
    return {m_drawn.data(), m_alive};
}

void ParticleSystem::catchUp() {
    catchUp(world().render().particleTime());
}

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
    // Only the last lifetime of a long stretch leaves particles alive at its end, so what
    // comes before it is skipped in one go: minutes nobody watched cost no more than one.
    const double tail =
        gap <= kCatchUpStep ? gap : std::min(gap, double(longestLifetime()) + kCatchUpStep);
    if (gap > tail) {
        fastForward(float(gap - tail));
    }
    const int steps = std::max(1, int(std::ceil(tail / kCatchUpStep)));
    const float dt = float(tail / steps);
    for (int i = 0; i < steps; ++i) {
        advance(dt);
    }
    updateDrawn();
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
void ParticleSystem::fastForward(float dt) {
    age(dt);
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

void ParticleSystem::advance(float dt) {
    age(dt);
    if (m_emitting) {
        advanceCycle(dt);
    } else if (m_playing && m_alive == 0) {
        m_playing = false;
    }
}

void ParticleSystem::removeAt(std::size_t i) {
    m_live[i] = m_live[--m_alive]; // order is free: particles blend without sorting
}

void ParticleSystem::age(float dt) {
    Vec3 pullStep(0.0f);
    if (gravity != 0.0f) {
        const Vec3 worldPull(0.0f, -gravity * kGravity, 0.0f);
        const Vec3 pull = simulationSpace == SimulationSpace::World
                              ? worldPull
                              : glm::inverse(transform().rotation()) * worldPull;
        pullStep = pull * dt;
    }
    std::size_t i = 0;
    while (i < m_alive) {
        LiveParticle& p = m_live[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            removeAt(i);
            continue;
        }
        p.velocity += pullStep;
        p.offset += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::advanceCycle(float dt) {
    m_cycleTime += dt;
    m_emitCarry += std::max(emissionRate, 0.0f) * dt;
    const int due = int(m_emitCarry);
    m_emitCarry -= float(due);
    spawn(due);
    if (m_cycleTime < duration) {
        return;
    }
    if (looping && duration > 0.0f) {
        m_cycleTime = std::fmod(m_cycleTime, duration);
        spawn(burstCount);
    } else {
        m_emitting = false;
    }
}

void ParticleSystem::spawn(int count) {
    if (count <= 0 || m_alive >= std::size_t(m_maxParticles)) {
        return;
    }
    const bool world = simulationSpace == SimulationSpace::World;
    const Vec3 origin = world ? transform().position() : Vec3(0.0f);
    const Quat rotation = world ? transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count && m_alive < std::size_t(m_maxParticles); ++i) {
        spawnOne(origin, rotation);
    }
}

void ParticleSystem::spawnOne(Vec3 origin, Quat rotation) {
    const bool cone = shape == EmitterShape::Cone;
    const Vec3 localDirection = directionInCone(cone ? shapeAngle : 180.0f);
    const Vec3 localStart =
        cone ? pointInDisc(shapeRadius) : localDirection * shapeRadius * random();
    m_live[m_alive++] = {origin + rotation * localStart,
                         rotation * localDirection * startSpeed,
                         0.0f,
                         std::max(startLifetime, 1e-4f),
                         startSize,
                         startColour};
}

void ParticleSystem::updateDrawn() {
    const bool local = simulationSpace == SimulationSpace::Local;
    Vec3 origin(0.0f);
    Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (local) {
        const Transform& t = transform();
        origin = t.position();
        rotation = t.rotation();
        m_drawnAtVersion = t.version();
    }
    for (std::size_t i = 0; i < m_alive; ++i) {
        const LiveParticle& live = m_live[i];
        const float t = live.age / live.lifetime;
        Particle& p = m_drawn[i];
        p.position = local ? origin + rotation * live.offset : live.offset;
        p.size = live.startSize * lerp(1.0f, endSizeFactor, t);
        p.colour = live.startColour;
        p.colour.a *= lerp(1.0f, endAlpha, t);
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
