#pragma once

#include "engine/component.h"
#include "engine/material.h"
#include "engine/types.h"

#include <memory>
#include <span>
#include <vector>

namespace sky {

class Texture;

struct Particle {
    Vec3 position{0.0f}; // world space, for the device
    Vec3 offset{0.0f};   // in the simulation space
    Vec3 velocity{0.0f}; // in the simulation space
    Color colour{};      // the current colour, after fading
    Color startColour{};
    float size = 1.0f; // current diameter in world units
    float startSize = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class SimulationSpace { World, Local };
enum class EmitterShape { Cone, Sphere };

// Billboard particles simulated on the CPU once a frame with the scaled frame time. Storage
// grows only when maxParticles is raised past what it held before, so a steady frame does
// not allocate. Particles are drawn as camera-facing squares, soft dots without a texture.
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
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return int(m_alive); }
    std::span<const Particle> particles() const { return {m_particles.data(), m_alive}; }

    // Advances the simulation by dt seconds; the render scene calls it once a frame.
    void simulate(float dt);

    void engineEnabled() override;
    void engineDisabled() override;

private:
    void spawn(int count);
    void spawnOne();
    void age(float dt);
    void updateWorldPositions();
    void advanceCycle(float dt);
    void playSelf();
    void stopSelf();
    void clearSelf();

    std::vector<Particle> m_particles; // the first m_alive are live
    std::size_t m_alive = 0;
    int m_maxParticles = 100;
    bool m_playing = false;
    bool m_emitting = false;
    float m_cycleTime = 0.0f;
    float m_emitCarry = 0.0f;
};

} // namespace sky
