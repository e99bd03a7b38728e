/*
 * Emits and moves particles held in a pool whose first m_alive entries are the living ones. Each
 * simulate step ages them, emits new ones while a cycle runs, then refreshes the world positions.
 * Enabling sizes the pool and may start playing; disabling stops and empties the system. Play,
 * stop and clear can also reach the active descendants.
 */
#include "engine/particle_system.h"

#include "engine/maths.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "engine/world.h"

#include <glm/gtc/constants.hpp>

namespace sky {

namespace {

constexpr float kGravity = 9.81f;

// Uniform over the spherical cap within `halfAngle` degrees of +Z.
Vec3 directionInCone(float halfAngle) {
    // Equal steps in z cover equal areas of a sphere, so a uniform z is enough. An angle of 0
    // gives exactly +Z, and 180 gives the whole sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
    const float z = Random::range(cosMax, 1.0f);
    // The max keeps a rounding error from putting a negative number under the root.
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float a = Random::range(0.0f, glm::two_pi<float>());
    return {ring * std::cos(a), ring * std::sin(a), z};
}

Vec3 pointInDisc(float radius) {
    // The root spreads points evenly by area: a value of 0.25 maps to half the radius, which
    // encloses a quarter of the disc.
    const float r = radius * std::sqrt(Random::value());
    const float a = Random::range(0.0f, glm::two_pi<float>());
    return {r * std::cos(a), r * std::sin(a), 0.0f};
}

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
            // An inactive child cuts off its whole subtree.
            if (child->activeInHierarchy()) {
                forEachSystem(*child, true, f);
            }
        }
    }
}

} // namespace

// The pool only grows. Lowering the limit drops the living particles beyond it but keeps the
// storage.
void ParticleSystem::setMaxParticles(int count) {
    m_maxParticles = std::max(count, 0);
    if (m_particles.size() < std::size_t(m_maxParticles)) {
        m_particles.resize(std::size_t(m_maxParticles));
    }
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
    // A system that is already emitting is left alone, so repeated calls add no extra burst.
    if (!isActiveAndEnabled() || m_emitting) {
        return;
    }
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0.0f;
    m_emitCarry = 0.0f;
    spawn(burstCount);
}

// Living particles are kept and go on ageing until they run out.
void ParticleSystem::stopSelf() {
    m_playing = false;
    m_emitting = false;
}

void ParticleSystem::clearSelf() {
    m_alive = 0;
}

// Needs no running cycle, since simulate ages particles whether or not the system plays.
void ParticleSystem::emit(int count) {
    if (isActiveAndEnabled()) {
        spawn(count);
    }
}

// Particles beyond the limit are discarded, not postponed. Positions are refreshed at once, so new
// particles have a world position before the next step.
void ParticleSystem::spawn(int count) {
    for (int i = 0; i < count && m_alive < std::size_t(m_maxParticles); ++i) {
        spawnOne();
    }
    updateWorldPositions();
}

// The caller must ensure there is a free entry, as spawn does.
void ParticleSystem::spawnOne() {
    const bool cone = shape == EmitterShape::Cone;
    const Vec3 localDirection = cone ? directionInCone(shapeAngle) : directionInCone(180.0f);
    const Vec3 localStart =
        cone ? pointInDisc(shapeRadius) : localDirection * shapeRadius * Random::value();
    Particle& p = m_particles[m_alive++];
    p = Particle{};
    // World particles take the object's pose once, at birth, and don't follow it afterwards.
    if (simulationSpace == SimulationSpace::World) {
        const Quat rotation = transform().rotation();
        p.offset = transform().position() + rotation * localStart;
        p.velocity = rotation * localDirection * startSpeed;
    } else {
        p.offset = localStart;
        p.velocity = localDirection * startSpeed;
    }
    p.startColour = startColour;
    p.colour = startColour;
    p.startSize = startSize;
    p.size = startSize;
    // The floor keeps age() from dividing by zero.
    p.lifetime = std::max(startLifetime, 1e-4f);
}

void ParticleSystem::age(float dt) {
    const Vec3 worldPull(0.0f, -gravity * kGravity, 0.0f);
    // Local offsets turn with the object, so the pull is turned back into its frame to stay
    // downward in the world.
    const Vec3 pull = simulationSpace == SimulationSpace::World
                          ? worldPull
                          : glm::inverse(transform().rotation()) * worldPull;
    std::size_t i = 0;
    while (i < m_alive) {
        Particle& p = m_particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap and i stays put, so that one is aged in this
            // pass too. With 5 alive and entry 1 expiring, entry 4 moves to 1 and 4 remain.
            p = m_particles[--m_alive]; // order is free: particles blend without sorting
            continue;
        }
        p.velocity += pull * dt;
        p.offset += p.velocity * dt;
        const float t = p.age / p.lifetime;
        // With a start size of 2 and an end factor of 0.5, the size halfway through life is 1.5.
        p.size = p.startSize * lerp(1.0f, endSizeFactor, t);
        p.colour = p.startColour;
        p.colour.a = p.startColour.a * lerp(1.0f, endAlpha, t);
        ++i;
    }
}

void ParticleSystem::advanceCycle(float dt) {
    m_cycleTime += dt;
    // The carry saves fractions between steps: at 10 per second, a step of 0.25 s gives 2.5, so 2
    // appear now and 3 in the next such step.
    m_emitCarry += std::max(emissionRate, 0.0f) * dt;
    const int due = int(m_emitCarry);
    m_emitCarry -= float(due);
    spawn(due);
    if (m_cycleTime < duration) {
        return;
    }
    if (looping && duration > 0.0f) {
        // Keeps the overshoot: 2.1 s into a 2 s cycle continues at 0.1. A step spanning several
        // cycles still adds one burst.
        m_cycleTime = std::fmod(m_cycleTime, duration);
        spawn(burstCount);
    } else {
        // m_playing stays set until simulate finds the last particle gone.
        m_emitting = false;
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) {
        updateWorldPositions(); // a local effect still follows its object while paused
        return;
    }
    // Ageing comes before emission, so particles born in this step are not aged until the next.
    age(dt);
    if (m_emitting) {
        advanceCycle(dt);
    } else if (m_playing && m_alive == 0) {
        m_playing = false; // a single cycle has run out
    }
    updateWorldPositions();
}

void ParticleSystem::updateWorldPositions() {
    if (simulationSpace == SimulationSpace::World) {
        for (std::size_t i = 0; i < m_alive; ++i) {
            m_particles[i].position = m_particles[i].offset;
        }
        return;
    }
    // Only position and rotation are applied; the object's scale does not affect local particles.
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    for (std::size_t i = 0; i < m_alive; ++i) {
        m_particles[i].position = origin + rotation * m_particles[i].offset;
    }
}

void ParticleSystem::engineEnabled() {
    world().render().add(*this);
    // Must come before playSelf, whose burst writes into the pool.
    if (m_particles.size() < std::size_t(m_maxParticles)) {
        m_particles.resize(std::size_t(m_maxParticles));
    }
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
