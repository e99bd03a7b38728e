#pragma once

#include "core/types.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sky {

class Texture;

// What the device draws of one live particle.
struct Particle {
    Vec3 position{0.0f}; // world space
    Color colour{};      // after fading
    float size = 1.0f;   // diameter in world units
};

enum class SimulationSpace { World, Local };
enum class EmitterShape { Cone, Sphere };

// Billboard particles simulated on the CPU with the scaled frame time, drawn as camera-facing
// squares (soft dots without a texture). When a renderer draws the world, every system is
// brought up to date once a frame; otherwise a system simulates only when it is looked at or
// changed through a method, so headless runs pay nothing for effects nobody sees (settings
// written directly then apply from that last moment). Storage grows only when maxParticles
// is raised past what it held before, so a steady frame does not allocate. Effects draw
// from their own random numbers, so the game's random sequence does not depend on them.
class ParticleSystem : public Component {
public:
    // Main settings.
    Color startColour{};
    float startSize = 0.2f;
    float startSpeed = 1.0f;
    float startLifetime = 1.0f;
    float duration = 1.0f; // one emission cycle
    bool looping = true;
    bool playOnAwake = true; // starts playing each time its object is activated
    float gravity = 0.0f;    // multiple of 9.81 units/s² pulling down
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles() const { return m_maxParticles; }
    void setMaxParticles(int count); // extra particles alive beyond it are removed

    // Emission.
    float emissionRate = 10.0f; // particles per second while playing
    int burstCount = 0;         // emitted at the start of each cycle

    // Shape: a cone sends particles along the object's forward axis, spread by its angle,
    // from a disc of the radius across it; a sphere sends them every way from inside it.
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 25.0f; // cone half-angle, degrees
    float shapeRadius = 0.0f;

    // Over the lifetime.
    float endSizeFactor = 1.0f; // size at death as a multiple of the start size
    float endAlpha = 0.0f;      // alpha at death as a multiple of the start alpha

    // Look.
    std::shared_ptr<const Texture> texture;
    BlendMode blendMode = BlendMode::Additive;
    int sortingOrder = 0;

    void play(bool withChildren = true);
    void stop(bool withChildren = true); // stops emitting; live particles run out their lives
    void clear(bool withChildren = true);
    void emit(int count); // at once, playing or not
    bool isPlaying() const;
    bool isEmitting() const;
    int particleCount() const;
    std::span<const Particle> particles() const;

    // Runs the simulation up to the render scene's particle clock (`now` when the caller
    // already holds it).
    void catchUp() const;
    void catchUp(double now) const;

    void engineEnabled() override;
    void engineDisabled() override;

private:
    static std::uint64_t nextRandomSeed();
    float random() const; // [0, 1]
    Vec3 directionInCone(float halfAngle) const;
    Vec3 pointInDisc(float radius) const;
    void reserve(std::size_t count);
    void advance(float dt) const;
    float longestLifetime() const; // still ahead of any live particle or a new one
    void fastForward(float dt) const;
    void age(float dt) const;
    void advanceCycle(float dt) const;
    void spawn(int count) const;
    void spawnOne(Vec3 origin, Quat rotation) const;
    void removeAt(std::size_t i) const;
    void updateDrawn() const;
    void playSelf();
    void stopSelf();
    void clearSelf();

    int m_maxParticles = 100;

    // What the simulation keeps of one particle; effects hold a handful, so one record each
    // keeps a system's state in a few cache lines.
    struct LiveParticle {
        Vec3 offset{0.0f};   // in the simulation space
        Vec3 velocity{0.0f}; // in the simulation space
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        Color startColour{};
    };

    // The simulation runs lazily, so looking at it may advance it: hence mutable. The live
    // particles are the first m_alive of both arrays.
    mutable std::vector<LiveParticle> m_live;
    mutable std::vector<Particle> m_drawn;
    mutable std::size_t m_alive = 0;
    mutable bool m_playing = false;
    mutable bool m_emitting = false;
    mutable float m_cycleTime = 0.0f;
    mutable float m_emitCarry = 0.0f;
    mutable double m_simulatedUntil = 0.0; // on the render scene's particle clock
    mutable unsigned m_drawnAtVersion = 0; // of the transform, when m_drawn was placed
    mutable std::uint64_t m_randomState = nextRandomSeed();
};

} // namespace sky
