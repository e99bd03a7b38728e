#pragma once

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_state.h"
#include "engine/anim/clip_state_ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Transform;

// Plays named clips on the joints under its object: one state per clip, mixed by weight and
// layer, advanced and sampled by the animation system once a frame after the timed routines
// and before lateUpdate.
//
// Mixing: layers are taken from the highest down; each layer's states share what the layers
// above left, in proportion to their weights, and a layer whose weights add up to more than
// one is normalised. This runs per joint and per position, rotation and scale, so a clip
// that leaves a joint alone leaves it to the layers below. The resulting weights are then
// normalised, so a lone state plays in full whatever its weight; a joint no playing clip
// animates keeps the pose it had.
class ClipPlayer : public Component {
public:
    // The clip must outlive the player (a ClipLibrary keeps its clips for its lifetime). Its
    // joints are looked up here, once: a missing joint is a content error. Adding a name
    // again replaces that state's clip.
    void addClip(const AnimationClip& clip);
    void addClip(const AnimationClip& clip, std::string name);

    bool hasState(std::string_view name) const { return findState(name) != nullptr; }
    ClipState* findState(std::string_view name);
    const ClipState* findState(std::string_view name) const;
    ClipState& state(std::string_view name); // content error when absent

    // Default clip, played by play() without a name and, when playAutomatically, on
    // activation if nothing else plays.
    void setDefaultClip(std::string_view name); // content error when absent
    const std::string& defaultClip() const { return m_defaultClip; }
    bool playAutomatically() const { return m_playAutomatically; }
    void setPlayAutomatically(bool play) { m_playAutomatically = play; }
    // The wrap mode of states whose own and whose clip's modes are Default.
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }
    // False for a pose that is only seen (no collider, behaviour or aim reads its joints):
    // while the world runs unseen its clips keep time, but the joints rest until it draws.
    bool poseWhileUnseen() const { return m_poseWhileUnseen; }
    void setPoseWhileUnseen(bool pose) { m_poseWhileUnseen = pose; }

    // Full weight at once; the others of its layer (or all) stop. A playing state goes on
    // from where it is. False when there is no such state.
    bool play(PlayMode mode = PlayMode::StopSameLayer);
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state in to full weight and the others of its layer (or all) out; those stop
    // when their weight reaches 0.
    bool crossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    // Moves one state's weight towards `target`, leaving the others alone.
    bool blend(std::string_view name, float target = 1.0f, float fadeLength = 0.3f);
    // Plays a duplicate of the state, now or once every other state has stopped; the
    // duplicate is reclaimed when it stops. Invalid when there is no such state.
    ClipStateRef playQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                            PlayMode mode = PlayMode::StopSameLayer);

    // Stopping disables, rewinds and zeroes the weight; queued duplicates go with their state.
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const; // also while a duplicate of it plays

    // From now on the playing states of the layer advance at their weight-averaged normalised
    // speed and share one normalised time, so loops of different lengths stay in phase.
    void syncLayer(int layer);

    // One frame of playback: fades, times, queued starts, then the mixed pose is written.
    void evaluate(float deltaTime);
    // Whether this frame's playback gave the joint its rotation, also one it had already; a
    // joint no playing clip animates keeps whatever was written to it last.
    bool posedRotation(const Transform& joint) const;

    void engineEnabled() override;
    void engineDisabled() override;

private:
    // One of position, rotation and scale of one joint.
    struct ChannelMix {
        Vec4 sum{0.0f};         // position and scale in xyz; rotation as x, y, z, w
        float weight = 0.0f;    // what was added to sum
        float remaining = 1.0f; // left by the layers above
        float layerSum = 0.0f;  // the current layer's raw weights
    };

    int jointSlot(Transform& joint);
    void bind(ClipState& state);
    ClipState& duplicate(const ClipState& original);
    WrapMode wrapModeOf(const ClipState& state) const;
    float sampleTime(const ClipState& state) const;
    bool startCancelled() const;
    std::uint64_t frameStamp() const;

    void startState(ClipState& state, PlayMode mode);
    void markStarted(ClipState& state);
    void stopState(ClipState& state);
    void stopOthers(const ClipState& keep, PlayMode mode);
    void dropWaiting(int layer, PlayMode mode);
    void fadeTo(ClipState& state, float target, float fadeLength, bool stopWhenFaded);
    bool anyStillPlaying() const; // ignores states ending in this evaluation
    bool isSynced(int layer) const;

    void advanceFades(float deltaTime);
    void advanceTimes(float deltaTime);
    void advanceSynced(int layer, float deltaTime);
    void wrap(ClipState& state, float step);
    void startNextQueued();
    void mixPose();
    void addLayerWeights(const ClipState& state);
    void accumulate(ClipState& state);
    void consumeLayer(const ClipState& state);
    void poseFromOne(ClipState& state);
    void writePose();
    static void writeChannel(Transform& joint, std::size_t channel, Vec4 sum, float weight);
    void finishEnded();

    std::vector<std::unique_ptr<ClipState>> m_states; // named states and duplicates
    std::vector<Transform*> m_joints;
    std::vector<ChannelMix> m_mix;              // position, rotation and scale of each joint
    std::vector<std::uint64_t> m_rotationPosed; // frame stamp of each joint's last rotation
    std::vector<ClipState*> m_playing;          // per-frame scratch, highest layer first
    std::vector<int> m_syncedLayers;
    std::string m_defaultClip;
    bool m_playAutomatically = true;
    WrapMode m_wrapMode = WrapMode::Default;
    bool m_poseWhileUnseen = true;
    bool m_registered = false;
    std::uint64_t m_disabledFrame = 0; // frame count + 1 of the last deactivation
    std::uint64_t m_nextSerial = 1;
};

} // namespace sky
