/*
 * Tells a ComponentRegistry which engine component classes content may name, which fields each one
 * takes and how those fields reach the object. Plain fields are given as a member pointer or as a
 * setter with its getter, and enum fields add a table of names. Fields that need more than one
 * value's check use a custom reader, which validates the JSON first and returns a function that
 * later changes the component. Rules about a component as a whole sit in a check, which returns a
 * message, or an empty string when there is nothing to report. bindEngineComponents is the single
 * entry point and runs the grouped helpers on the same registry.
 */
#include "engine/content/engine_components.h"

#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/capsule_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/content/component_registry.h"
#include "engine/content/render_asset_reader.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_projector.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_look.h"
#include "engine/render/shadow_receiver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/ui/service_screen_view.h"

#include <algorithm>

namespace sky {

namespace {

// Far more than any effect shows at once.
constexpr int kMaxParticles = 10000;

// The strings in these tables are the spellings content uses and the listing shows, so renaming
// one changes the content format. ChoiceCodec keeps a span rather than a copy, so a table must
// outlive its codecs; at namespace scope these last as long as the program.
constexpr std::pair<std::string_view, SimulationSpace> kSimulationSpaces[] = {
    {"World", SimulationSpace::World},
    {"Local", SimulationSpace::Local},
};
constexpr std::pair<std::string_view, EmitterShape> kEmitterShapes[] = {
    {"Cone", EmitterShape::Cone},
    {"Sphere", EmitterShape::Sphere},
};
constexpr std::pair<std::string_view, TextAlignment> kAlignments[] = {
    {"Left", TextAlignment::Left},
    {"Centre", TextAlignment::Centre},
    {"Right", TextAlignment::Right},
};
// ChoiceCodec::text searches such a table by value and gives "?" when no row matches, so a new
// enum value needs its row here to be read or listed by name.
constexpr std::pair<std::string_view, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCentre", TextAnchor::UpperCentre},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCentre", TextAnchor::MiddleCentre}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCentre", TextAnchor::LowerCentre},
    {"LowerRight", TextAnchor::LowerRight},
};
constexpr std::pair<std::string_view, WrapMode> kWrapModes[] = {
    {"Default", WrapMode::Default},
    {"Once", WrapMode::Once},
    {"Loop", WrapMode::Loop},
    {"PingPong", WrapMode::PingPong},
    {"ClampForever", WrapMode::ClampForever},
};

// A field bound by setter and getter runs the class's own code when it is set, while one bound by
// member pointer is written directly. Keep the setter form for a class whose state must follow the
// change, as with MeshRenderer here.
void bindRenderers(ComponentRegistry& registry) {
    registry.bind<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::setMesh, &MeshRenderer::mesh)
        .field("material", &MeshRenderer::setSharedMaterial, &MeshRenderer::sharedMaterial)
        // After "material" when both are given, as sub-meshes two and on.
        .custom("materials", "list of material objects, one per sub-mesh", "[]",
                [](JsonFields& f, const ContentContext& c) -> std::function<void(MeshRenderer&)> {
                    // Reuses the codec for lists of materials, so an entry may be a material
                    // object or the name of a described material, just as in "material".
                    auto more = FieldCodec<std::vector<std::shared_ptr<Material>>>{}.read(
                        f, "materials", c);
                    // An absent key gives an empty function instead of a setter, which leaves the
                    // renderer's materials as they are.
                    if (!more) {
                        return {};
                    }
                    return [more = std::move(*more)](MeshRenderer& r) {
                        // Starts from what the renderer already holds, so nothing set by
                        // "material" is lost. With "material" A and "materials" [B, C] the list
                        // becomes A, B, C; without "material", a renderer that holds none gets B,
                        // C. This needs "material" to be applied first, so keep the two bindings
                        // in this order.
                        std::vector<std::shared_ptr<Material>> all = r.sharedMaterials();
                        // The lambda is not mutable, so its captured list is const and is copied
                        // from, not moved. The same function can therefore run on several
                        // renderers, which then share these Material objects.
                        all.insert(all.end(), more.begin(), more.end());
                        r.setSharedMaterials(std::move(all));
                    };
                })
        .field("sortingOrder", &MeshRenderer::setSortingOrder, &MeshRenderer::sortingOrder)
        .field("castShadows", &MeshRenderer::setCastShadows, &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::setReceiveShadows, &MeshRenderer::receiveShadows)
        .check([](const MeshRenderer& r) -> std::string {
            // Looks at the finished renderer and not at the JSON keys, so it has to run after the
            // setters.
            if (!r.mesh()) {
                return "a MeshRenderer needs a \"mesh\"";
            }
            // Either key satisfies this, because both end up in the sharedMaterials list; an empty
            // "materials" list without a "material" does not.
            return r.sharedMaterials().empty()
                       ? "a MeshRenderer needs a \"material\" or \"materials\""
                       : "";
        });
    registry.bind<Light>("Light")
        .field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("shadowStrength", &Light::shadowStrength);
    using P = ParticleSystem;
    // The default shown for "maxParticles" is taken from a newly made ParticleSystem, so the
    // listing follows the class if its default changes.
    registry.bind<P>("ParticleSystem")
        .field("startColour", &P::startColour)
        .field("startSize", &P::startSize)
        .field("startSpeed", &P::startSpeed)
        .field("startLifetime", &P::startLifetime)
        .field("duration", &P::duration)
        .field("looping", &P::looping)
        .field("playOnAwake", &P::playOnAwake)
        .field("gravity", &P::gravity)
        .field("simulationSpace", &P::simulationSpace, kSimulationSpaces)
        // Bounded as it is read: the pool is reserved when the count is set.
        .custom("maxParticles", "whole number up to " + std::to_string(kMaxParticles),
                std::to_string(P().maxParticles()),
                [](JsonFields& f, const ContentContext&) -> std::function<void(P&)> {
                    // Only the JSON is looked at here; the particle system is first touched by the
                    // function returned below. A count that is too large is thus reported before
                    // setMaxParticles can reserve a pool for it.
                    const std::optional<int> count = f.integer("maxParticles");
                    if (!count) {
                        return {};
                    }
                    // The limit itself is allowed: 10000 passes and 10001 is reported.
                    if (*count > kMaxParticles) {
                        f.fail("\"maxParticles\" is " + std::to_string(*count) + ", more than " +
                               std::to_string(kMaxParticles));
                    }
                    return [value = *count](P& p) { p.setMaxParticles(value); };
                })
        .field("emissionRate", &P::emissionRate)
        .field("burstCount", &P::burstCount)
        .field("shape", &P::shape, kEmitterShapes)
        .field("shapeAngle", &P::shapeAngle)
        .field("shapeRadius", &P::shapeRadius)
        .field("endSizeFactor", &P::endSizeFactor)
        .field("endAlpha", &P::endAlpha)
        .field("texture", &P::texture)
        .field("blendMode", &P::blendMode, kBlendModeNames)
        .field("sortingOrder", &P::sortingOrder);
    registry.bind<TextLabel>("TextLabel")
        .field("text", &TextLabel::setText, &TextLabel::text)
        .field("colour", &TextLabel::colour)
        .field("characterSize", &TextLabel::characterSize)
        .field("lineSpacing", &TextLabel::lineSpacing)
        .field("alignment", &TextLabel::alignment, kAlignments)
        .field("anchor", &TextLabel::anchor, kAnchors)
        .field("sortingOrder", &TextLabel::sortingOrder);
    registry.bind<SpriteRenderer>("SpriteRenderer")
        .field("texture", &SpriteRenderer::texture)
        .field("colour", &SpriteRenderer::colour)
        .field("size", &SpriteRenderer::size)
        .field("pivot", &SpriteRenderer::pivot)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
    registry.bind<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("narrowestAspect", &Camera::narrowestAspect);
    registry.bind<RenderLook>("RenderLook")
        .field("fog", &RenderLook::fog)
        .field("fogColour", &RenderLook::fogColour)
        .field("fogStart", &RenderLook::fogStart)
        .field("fogEnd", &RenderLook::fogEnd)
        .field("ambientLight", &RenderLook::ambientLight)
        .field("clearColour", &RenderLook::clearColour);
    // Their light and target are other objects, which only a scene builder can hand over.
    registry.bind<LightProjector>("LightProjector");
    registry.bind<ShadowReceiver>("ShadowReceiver")
        .field("meshTree", &ShadowReceiver::meshTree)
        .field("material", &ShadowReceiver::material);
}

// The clips are checked against the joints of the object they will play on.
void bindClipPlayer(ComponentRegistry& registry) {
    // "clips" is bound before "defaultClip" because the default has to be one of the clips the
    // player was given.
    registry.bind<ClipPlayer>("ClipPlayer")
        .custom("clips", "list of clip names", "[]",
                [](JsonFields& f, const ContentContext& c) -> std::function<void(ClipPlayer&)> {
                    // The codec has already turned the names into clips and reported unknown ones,
                    // so each pointer can be dereferenced below without a null test.
                    auto clips =
                        FieldCodec<std::vector<const AnimationClip*>>{}.read(f, "clips", c);
                    if (!clips) {
                        return {};
                    }
                    for (const AnimationClip* clip : *clips) {
                        for (const JointTrack& track : clip->tracks()) {
                            // Each track of each clip must find its joint under the object being
                            // read, so a clip made for another skeleton is reported at load, with
                            // the clip and the joint named. A clip without tracks passes.
                            if (!c.hasJoint(track.path)) {
                                f.fail("clip \"" + clip->name() + "\" animates the joint \"" +
                                       track.path + "\", which this object does not have");
                            }
                        }
                    }
                    // The function holds plain pointers to clips owned by the clip library, so the
                    // library must outlive it. An empty list gives a function that adds nothing,
                    // unlike an absent key, which gives no function.
                    return [clips = std::move(*clips)](ClipPlayer& player) {
                        for (const AnimationClip* clip : clips) {
                            player.addClip(*clip);
                        }
                    };
                })
        .custom("defaultClip", "one of its clips", "none",
                [](JsonFields& f, const ContentContext&) -> std::function<void(ClipPlayer&)> {
                    const std::optional<std::string> name = f.string("defaultClip");
                    if (!name) {
                        return {};
                    }
                    // The clips are read again from the JSON because this reader has no ClipPlayer
                    // to ask, and the "clips" reader keeps its result to itself. An absent "clips"
                    // counts as an empty list.
                    const std::vector<std::string> clips =
                        f.json().value("clips", std::vector<std::string>{});
                    // With "clips" ["idle", "run"], a default of "run" passes and "walk" is
                    // reported. Without "clips", whatever name is given is reported.
                    if (std::find(clips.begin(), clips.end(), *name) == clips.end()) {
                        f.fail("defaultClip \"" + *name + "\" is not one of its \"clips\"");
                    }
                    return [name = *name](ClipPlayer& player) { player.setDefaultClip(name); };
                })
        .field("playAutomatically", &ClipPlayer::setPlayAutomatically,
               &ClipPlayer::playAutomatically)
        .field("wrapMode", &ClipPlayer::setWrapMode, &ClipPlayer::wrapMode, kWrapModes)
        .field("poseWhileUnseen", &ClipPlayer::setPoseWhileUnseen, &ClipPlayer::poseWhileUnseen);
}

// The shared fields are bound through Collider, where they are declared, and repeated for each
// class that offers them. CharacterController offers "center" but not "isTrigger".
void bindBodies(ComponentRegistry& registry) {
    registry.bind<BoxCollider>("BoxCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("size", &BoxCollider::size);
    registry.bind<SphereCollider>("SphereCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("radius", &SphereCollider::radius);
    registry.bind<CapsuleCollider>("CapsuleCollider")
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
    using C = CharacterController;
    registry.bind<C>("CharacterController")
        .field("center", &Collider::center)
        .field("height", &C::height)
        .field("radius", &C::radius)
        .field("slopeLimit", &C::slopeLimit)
        .field("stepOffset", &C::stepOffset)
        .field("skinWidth", &C::skinWidth)
        .field("minMoveDistance", &C::minMoveDistance)
        .field("detectCollisions", &C::detectCollisions)
        .check([](const C& c) -> std::string {
            // Compares two fields, so it cannot be done while either one is read alone. Equal
            // values pass: with height 2, a stepOffset of 2 is accepted and 2.5 is reported.
            return c.stepOffset > c.height ? "stepOffset must not exceed height" : "";
        });
    // Bound without fields, so its presence on an object is all that content states.
    registry.bind<Rigidbody>("Rigidbody"); // marks a kinematic body
}

} // namespace

void bindEngineComponents(ComponentRegistry& registry) {
    bindRenderers(registry);
    bindClipPlayer(registry);
    bindBodies(registry);
    // Its clip comes from the world's sound library, which a template cannot reach.
    registry.bind<SoundEmitter>("SoundEmitter")
        .field("volume", &SoundEmitter::setVolume, &SoundEmitter::volume)
        .field("loop", &SoundEmitter::setLoop, &SoundEmitter::loop);
    // Under the main camera; what it shows comes from the game-services client.
    registry.bind<ServiceScreenView>("ServiceScreenView");
}

} // namespace sky
