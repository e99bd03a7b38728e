#pragma once

#include "core/types.h"
#include "engine/scene/component.h"
#include "platform/render/blend_mode.h"
#include "platform/render/particle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sky {

class Texture;

enum class SimulationSpace { World, Local };
enum class EmitterShape { Cone, Sphere };

// Billboard particles simulated on the CPU with the scaled frame time, drawn as camera-facing
// squares (soft dots without a texture). When a renderer draws the world, every system is
// brought up to date in the frame's particle step, just before the frame is drawn;
// otherwise a system simulates only when it is looked at or changed through a method, so
// headless runs pay nothing for effects nobody sees (settings written directly then apply
// from that last moment). Looking may simulate, so the queries are not const. Storage
// grows only when maxParticles is raised past what it held before, so a steady frame does
// not allocate. Effects draw from their own random numbers, so the game's random sequence
// does not depend on them.
class ParticleSystem : public Component {
public:
    ParticleSystem();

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
    bool isPlaying();
    bool isEmitting();
    int particleCount();
    std::span<const Particle> particles();

    // Runs the simulation up to `now` on the render scene's particle clock.
    void catchUp(double now);

    void engineEnabled() override;
    void engineDisabled() override;

private:
    friend class RenderScene;

    // How a step draws its particles, gathered once: a Local system's object (read once a
    // step; a World system's is the identity) and the fades.
    struct Look {
        bool local = false;
        Vec3 origin{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float sizeFade = 0.0f;  // endSizeFactor - 1
        float alphaFade = 0.0f; // endAlpha - 1
    };
    struct LiveParticle;
    // Where a step leaves its particles: a still one of a world effect stays where it was
    // placed, one sitting on a local effect's origin goes there, and the others move.
    enum class Placing { Kept, AtOrigin, Moved };

    static std::uint64_t nextRandomSeed();
    float random(); // [0, 1]
    void skipRandom(int draws);
    Vec3 directionInCone(float cosMax);
    Vec3 pointInDisc(float radius);
    void reserve(std::size_t count);
    void catchUp(); // to the render scene's particle clock
    Look lookNow();
    void advance(float dt, const Look& look);
    float longestLifetime() const; // still ahead of any live particle or a new one
    void fastForward(float dt, const Look& look);
    void age(float dt, const Look& look);
    template <Placing placing> void ageAs(float dt, Vec3 pullStep, const Look& look);
    void advanceCycle(float dt, const Look& look);
    void spawn(int count, const Look& look);
    void addParticle(Vec3 offset, Vec3 velocity, const Look& look);
    static void place(const LiveParticle& live, Particle& drawn, const Look& look);
    static void fade(const LiveParticle& live, Particle& drawn, const Look& look);
    void updateDrawn();
    void playSelf();
    void stopSelf();
    void clearSelf();

    int m_maxParticles = 100;

    // What the simulation keeps of one particle; effects hold a handful, so one record each
    // keeps a system's state in a few cache lines. Its colour, but for the fading alpha,
    // stays put in its drawn record from the spawn on.
    struct LiveParticle {
        Vec3 offset{0.0f};   // in the simulation space
        Vec3 velocity{0.0f}; // in the simulation space
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        float startAlpha = 1.0f;
    };

    // The live particles are the first m_alive of both arrays. The step's state comes first
    // and the particles after it, so a small effect's step reads few cache lines.
    LiveParticle* m_live = nullptr;
    Particle* m_drawn = nullptr;
    std::size_t m_alive = 0;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_allAtOrigin = true; // every live offset and velocity is zero
    bool m_still = true;       // every live velocity is zero and nothing pulls them
    float m_cycleTime = 0.0f;
    float m_emitCarry = 0.0f;
    unsigned m_drawnAtVersion = 0; // of the transform, when m_drawn was placed
    double m_simulatedUntil = 0.0; // on the render scene's particle clock
    std::uint64_t m_randomState = nextRandomSeed();

    // Most effects hold a handful of particles: up to this many live inside the system
    // itself, so a step touches one block of memory instead of three.
    static constexpr std::size_t kInlineParticles = 8;
    std::array<LiveParticle, kInlineParticles> m_inlineLive;
    std::array<Particle, kInlineParticles> m_inlineDrawn;
    std::vector<LiveParticle> m_heapLive; // once maxParticles outgrows the inline room
    std::vector<Particle> m_heapDrawn;
    std::size_t m_renderSlot = 0; // its place in the render scene's list
};

} // namespace sky
