/*
 * Plays, fades and layers animation clips on the joints of one scene object. Calls such as play,
 * crossFade and playQueued change the weights and flags of the clip states, and evaluate later
 * moves those states on and writes the resulting pose to the transforms. All states share one list
 * of joints, so the mix buffer is indexed by joint slot and channel. Queued plays run on copies of
 * a state, which go back to a pool when they stop and get a new serial number on each use.
 */
#include "engine/anim/clip_player.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/animation_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sky {

namespace {

// The values double as offsets into rows of kChannelCount entries, in m_mix by joint slot and in
// m_keyCursors by track. The rotation of slot 2 is entry 2 * 3 + 1 = 7.
enum Channel : std::size_t { kPosition, kRotation, kScale, kChannelCount };

// StopAll reaches every layer; any other mode stays within the given one.
bool inScope(const ClipState& state, int layer, PlayMode mode) {
    return mode == PlayMode::StopAll || state.layer() == layer;
}

bool isKeyed(const JointTrack& track, Channel channel) {
    switch (channel) {
    case kPosition:
        return !track.position.empty();
    case kRotation:
        return !track.rotation.empty();
    default:
        return !track.scale.empty();
    }
}

// Calls fn(mix index, track, channel, channel of the clip) for every keyed channel of a
// bound clip; the last indexes the state's key cursors.
template <class Fn>
void forEachChannel(const std::vector<JointTrack>& tracks, const std::vector<int>& slots, Fn&& fn) {
    // The two indexes differ on purpose: the mix entry follows the player's joint slot, the cursor
    // the clip's own track. Track 0 on slot 4 gives, for scale, mix entry 14 and cursor 2. Two
    // tracks on one joint thus share a mix entry but keep separate cursors.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const JointTrack& track = tracks[i];
        const std::size_t base = std::size_t(slots[i]) * kChannelCount;
        for (const Channel channel : {kPosition, kRotation, kScale}) {
            if (isKeyed(track, channel)) {
                fn(base + channel, track, channel, i * kChannelCount + channel);
            }
        }
    }
}

// Packs each channel into a Vec4 so that the mix can add them all the same way; position and scale
// leave w at 0.
Vec4 sampleChannel(const JointTrack& track, Channel channel, float time, KeyCursor& cursor) {
    switch (channel) {
    case kPosition:
        return Vec4(AnimationClip::sample(track.position, time, cursor), 0.0f);
    case kRotation: {
        const Quat q = AnimationClip::sample(track.rotation, time, cursor);
        return Vec4(q.x, q.y, q.z, q.w);
    }
    default:
        return Vec4(AnimationClip::sample(track.scale, time, cursor), 0.0f);
    }
}

// Only a changed value is written, so that a joint held still is not taken for moved.
void writePosition(Transform& joint, Vec4 sum, float weight) {
    // Dividing by the weight makes the sum an average: values 1 and 2 at weights 0.3 and 0.2 sum
    // to 0.7, and 0.7 / 0.5 = 1.4. The weight must be above 0.
    const Vec3 value = Vec3(sum) / weight;
    if (value != joint.localPosition()) {
        joint.setLocalPosition(value);
    }
}

void writeRotation(Transform& joint, Vec4 sum) {
    // A sum of zero, as when opposite rotations cancel out, has no direction, so the joint keeps
    // its rotation. No weight is needed here because normalising removes the scale of the sum.
    if (glm::dot(sum, sum) > 0.0f) {
        const Vec4 r = glm::normalize(sum);
        Quat q;
        q.x = r.x;
        q.y = r.y;
        q.z = r.z;
        q.w = r.w;
        const Quat unit = glm::normalize(q);
        if (unit != joint.localRotation()) {
            joint.setNormalisedLocalRotation(unit);
        }
    }
}

void writeScale(Transform& joint, Vec4 sum, float weight) {
    const Vec3 value = Vec3(sum) / weight;
    if (value != joint.localScale()) {
        joint.setLocalScale(value);
    }
}

} // namespace

void ClipPlayer::addClip(const AnimationClip& clip) {
    addClip(clip, clip.name());
}

void ClipPlayer::addClip(const AnimationClip& clip, std::string name) {
    // The state object is kept and given the new clip, so pointers to it stay good. Stopping comes
    // first and also ends its queued copies, which are still bound to the old clip.
    if (ClipState* existing = findState(name)) {
        stop(name);
        existing->m_clip = &clip;
        bind(*existing);
        return;
    }
    m_states.push_back(std::make_unique<ClipState>(clip, std::move(name)));
    bind(*m_states.back());
    // Room for every state at once, so that mixPose can fill m_playing without allocating during a
    // frame.
    m_playing.reserve(m_states.size());
}

// Resolves each track to a joint slot. It must run again whenever the state's clip changes, as the
// slots and cursors are laid out by that clip's tracks.
void ClipPlayer::bind(ClipState& state) {
    state.m_jointSlots.clear();
    state.m_slotsDistinct = true;
    for (const JointTrack& track : state.clip().tracks()) {
        const int slot = jointSlot(state.clip().joint(sceneObject(), track));
        // Two tracks on one joint need the full mix; poseFromOne would write the second over the
        // first.
        if (std::find(state.m_jointSlots.begin(), state.m_jointSlots.end(), slot) !=
            state.m_jointSlots.end()) {
            state.m_slotsDistinct = false;
        }
        state.m_jointSlots.push_back(slot);
    }
    state.m_keyCursors.assign(state.m_jointSlots.size() * kChannelCount, 0);
}

// Finds the joint's slot or appends one, growing the mix and the rotation stamps in step. Slots
// already stored in states stay valid because new joints go at the end. The list holds plain
// pointers, so the joints must outlive their use here.
int ClipPlayer::jointSlot(Transform& joint) {
    const auto found = std::find(m_joints.begin(), m_joints.end(), &joint);
    if (found != m_joints.end()) {
        return int(found - m_joints.begin());
    }
    m_joints.push_back(&joint);
    m_mix.resize(m_joints.size() * kChannelCount);
    m_rotationPosed.push_back(0);
    return int(m_joints.size() - 1);
}

const ClipState* ClipPlayer::findState(std::string_view name) const {
    for (const auto& s : m_states) {
        // Copies bear the same name as their original and are skipped, so a name leads to the
        // state made by addClip.
        if (!s->m_original && s->m_name == name) {
            return s.get();
        }
    }
    return nullptr;
}

ClipState* ClipPlayer::findState(std::string_view name) {
    return const_cast<ClipState*>(std::as_const(*this).findState(name));
}

ClipState& ClipPlayer::state(std::string_view name) {
    if (ClipState* found = findState(name)) {
        return *found;
    }
    contentError("the clip player of \"" + sceneObject().name() + "\" has no clip \"" +
                 std::string(name) + "\"");
}

void ClipPlayer::setDefaultClip(std::string_view name) {
    // Going through state() turns an unknown name into a content error now rather than a silent
    // false from play() later.
    m_defaultClip = state(name).name();
}

bool ClipPlayer::play(PlayMode mode) {
    return !m_defaultClip.empty() && play(m_defaultClip, mode);
}

// The result says whether the clip exists, not whether it started: a cancelled start returns true
// as well. Waiting copies in scope are dropped first, or they would start once this clip ends. A
// state that is already playing is not rewound.
bool ClipPlayer::play(std::string_view name, PlayMode mode) {
    ClipState* s = findState(name);
    if (!s) {
        return false;
    }
    if (!startCancelled()) {
        dropWaiting(s->layer(), mode);
        startState(*s, mode);
    }
    return true;
}

// Fades this state up to 1 from its current weight while the others in scope fade to 0 and then
// stop. With a fade of 0.5 seconds a state at weight 0 gains 2 per second. Without a fade length
// it is a plain play.
bool ClipPlayer::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0.0f) {
        return play(name, mode);
    }
    ClipState* s = findState(name);
    if (!s) {
        return false;
    }
    if (startCancelled()) {
        return true;
    }
    dropWaiting(s->layer(), mode);
    for (const auto& other : m_states) {
        if (other.get() != s && other->m_inUse && other->m_enabled &&
            inScope(*other, s->layer(), mode)) {
            fadeTo(*other, 0.0f, fadeLength, true);
        }
    }
    // The state must be enabled for its fade to move, as advanceFades skips disabled ones.
    markStarted(*s);
    fadeTo(*s, 1.0f, fadeLength, false);
    return true;
}

// Changes this state alone; others keep their weights. A fade to 0 leaves the state enabled, with
// its time still running, because stopWhenFaded is false.
bool ClipPlayer::blend(std::string_view name, float target, float fadeLength) {
    ClipState* s = findState(name);
    if (!s) {
        return false;
    }
    if (startCancelled()) {
        return true;
    }
    // Fading towards 0 must not start a state that is stopped.
    if (target > 0.0f) {
        markStarted(*s);
    }
    fadeTo(*s, target, fadeLength, false);
    return true;
}

// Plays a copy, so the same clip can be running, and be queued several times, without one play
// disturbing another.
ClipStateRef ClipPlayer::playQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    const ClipState* original = findState(name);
    if (!original || startCancelled()) {
        return {};
    }
    ClipState& copy = duplicate(*original);
    if (queue == QueueMode::PlayNow) {
        startState(copy, mode);
    } else {
        // A waiting copy is in use but not enabled: it takes no part in timing or mixing until
        // startNextQueued picks it.
        copy.m_waiting = true;
        copy.m_queuedPlayMode = mode;
    }
    return ClipStateRef(copy, copy.m_serial);
}

// Takes a stopped copy from the pool, or appends a new state if none is free. Growing m_states
// moves only the owning pointers, so the reference to the original stays valid.
ClipState& ClipPlayer::duplicate(const ClipState& original) {
    ClipState* slot = nullptr;
    for (const auto& s : m_states) {
        if (s->m_original && !s->m_inUse) {
            slot = s.get();
            break;
        }
    }
    if (!slot) {
        m_states.push_back(std::make_unique<ClipState>(original.clip(), original.name()));
        slot = m_states.back().get();
        m_playing.reserve(m_states.size());
    }
    *slot = original; // clip, name, speed, layer, wrap mode and joint slots
    // The assignment also copied the original's playback, which may be halfway through, so
    // everything about the current play is reset.
    slot->m_enabled = false;
    slot->m_weight = 0.0f;
    slot->m_time = 0.0f;
    slot->m_jumped = false;
    slot->m_ending = false;
    slot->m_fading = false;
    slot->m_original = &original;
    slot->m_inUse = true;
    slot->m_waiting = false;
    // Serials rise with each use: they tell one play in a slot from the next and give the queue
    // its order.
    slot->m_serial = m_nextSerial++;
    return *slot;
}

void ClipPlayer::stop() {
    for (const auto& s : m_states) {
        if (s->m_inUse) {
            stopState(*s);
        }
    }
}

// Also stops the copies made from this state, both playing and waiting.
void ClipPlayer::stop(std::string_view name) {
    ClipState* s = findState(name);
    if (!s) {
        return;
    }
    stopState(*s);
    for (const auto& copy : m_states) {
        if (copy->m_original == s && copy->m_inUse) {
            stopState(*copy);
        }
    }
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [](const auto& s) { return s->m_inUse && s->m_enabled; });
}

// True when the state or one of its copies is enabled, even at weight 0; a copy still waiting does
// not count.
bool ClipPlayer::isPlaying(std::string_view name) const {
    const ClipState* s = findState(name);
    if (!s) {
        return false;
    }
    return s->m_enabled || std::any_of(m_states.begin(), m_states.end(), [s](const auto& copy) {
               return copy->m_original == s && copy->m_inUse && copy->m_enabled;
           });
}

void ClipPlayer::syncLayer(int layer) {
    // A layer listed twice would be advanced twice in each advanceTimes.
    if (std::find(m_syncedLayers.begin(), m_syncedLayers.end(), layer) == m_syncedLayers.end()) {
        m_syncedLayers.push_back(layer);
    }
}

void ClipPlayer::engineEnabled() {
    // Must come before play(): while unregistered, a start in the frame of a deactivation is
    // dropped by startCancelled.
    m_registered = true;
    world().animation().add(*this);
    // A clip asked for while inactive wins over the default.
    if (m_playAutomatically && !isPlaying()) {
        play();
    }
}

void ClipPlayer::engineDisabled() {
    m_registered = false;
    world().animation().remove(*this);
    // A start in the frame of the deactivation does not survive it.
    m_disabledFrame = frameStamp();
    // States started in earlier frames are left enabled with their time and weight, so they go on
    // from there when the player is enabled again.
    for (const auto& s : m_states) {
        if (s->m_inUse && s->m_enabled && s->m_startFrame == m_disabledFrame) {
            stopState(*s);
        }
    }
}

// One more than the frame count, so that the stamp 0 given to a new joint slot does not match even
// frame 0.
std::uint64_t ClipPlayer::frameStamp() const {
    return world().time().frameCount + 1;
}

// Holds for the rest of the frame in which the player was disabled. In later frames a start is
// accepted while disabled and takes effect once the player is enabled.
bool ClipPlayer::startCancelled() const {
    return !m_registered && m_disabledFrame == frameStamp();
}

// The state's mode comes first, then the clip's, then the player's, and Once if all three are
// Default. Default is therefore never returned.
WrapMode ClipPlayer::wrapModeOf(const ClipState& state) const {
    if (state.m_wrapMode != WrapMode::Default) {
        return state.m_wrapMode;
    }
    if (state.clip().wrapMode() != WrapMode::Default) {
        return state.clip().wrapMode();
    }
    return m_wrapMode != WrapMode::Default ? m_wrapMode : WrapMode::Once;
}

// PingPong time runs over twice the length and is folded back here: with length 2, time 3 samples
// at 1. The other modes clamp, which holds the end pose when time has run past it.
float ClipPlayer::sampleTime(const ClipState& state) const {
    if (wrapModeOf(state) == WrapMode::PingPong) {
        return pingPong(state.m_time, state.length());
    }
    return clamp(state.m_time, 0.0f, state.length());
}

// Sets full weight at once and drops any fade. The time is left alone, so a running state carries
// on from where it is.
void ClipPlayer::startState(ClipState& state, PlayMode mode) {
    stopOthers(state, mode);
    markStarted(state);
    state.m_weight = 1.0f;
    state.m_fading = false;
}

void ClipPlayer::markStarted(ClipState& state) {
    // The start frame is recorded only on the change from stopped to started. Playing a
    // long-running state again is thus no new start, and engineDisabled will not stop it for that.
    if (!state.m_enabled) {
        state.m_enabled = true;
        state.m_startFrame = frameStamp();
    }
}

// Resets the playback and, for a copy, frees its slot for duplicate to reuse. An original stays in
// use, as it belongs to its clip for good.
void ClipPlayer::stopState(ClipState& state) {
    state.m_enabled = false;
    state.m_time = 0.0f;
    state.m_weight = 0.0f;
    state.m_jumped = false;
    state.m_ending = false;
    state.m_fading = false;
    if (state.m_original) {
        state.m_inUse = false;
        state.m_waiting = false;
    }
}

void ClipPlayer::stopOthers(const ClipState& keep, PlayMode mode) {
    for (const auto& s : m_states) {
        // Waiting copies are not enabled and so survive this; clearing them is up to dropWaiting,
        // which a queued start does not call.
        if (s.get() != &keep && s->m_inUse && s->m_enabled && inScope(*s, keep.layer(), mode)) {
            stopState(*s);
        }
    }
}

void ClipPlayer::dropWaiting(int layer, PlayMode mode) {
    for (const auto& s : m_states) {
        if (s->m_inUse && s->m_waiting && inScope(*s, layer, mode)) {
            stopState(*s);
        }
    }
}

// The rate is worked out from the distance left, so the fade takes fadeLength seconds from any
// weight: 0.25 to 1 in 0.5 seconds is 0.75 / 0.5 = 1.5 per second. Without a length or distance
// the target applies at once, and a state fading out that is already at 0 stops here.
void ClipPlayer::fadeTo(ClipState& state, float target, float fadeLength, bool stopWhenFaded) {
    const float distance = std::abs(target - state.m_weight);
    if (fadeLength <= 0.0f || distance == 0.0f) {
        state.m_weight = target;
        state.m_fading = false;
        if (stopWhenFaded && target <= 0.0f) {
            stopState(state);
        }
        return;
    }
    state.m_fading = true;
    state.m_fadeTarget = target;
    state.m_fadeRate = distance / fadeLength;
    state.m_stopWhenFaded = stopWhenFaded;
}

// A state that is ending no longer counts, so a queued clip can start in the same frame in which
// the last one finishes.
bool ClipPlayer::anyStillPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [](const auto& s) { return s->m_inUse && s->m_enabled && !s->m_ending; });
}

// The order matters. Queued clips start before the mix so that they show in this frame, and ended
// states stop after it so that their last pose is still written, unless a queued start has stopped
// them. Fades, times and the queue go on even when the pose is skipped.
void ClipPlayer::evaluate(float deltaTime) {
    advanceFades(deltaTime);
    advanceTimes(deltaTime);
    startNextQueued();
    if (m_poseWhileUnseen || world().rendering()) {
        mixPose();
    }
    finishEnded();
}

void ClipPlayer::advanceFades(float deltaTime) {
    for (const auto& p : m_states) {
        ClipState& s = *p;
        if (!s.m_inUse || !s.m_enabled || !s.m_fading) {
            continue;
        }
        s.m_weight = moveTowards(s.m_weight, s.m_fadeTarget, s.m_fadeRate * deltaTime);
        // An exact comparison, so moveTowards has to land on the target itself. At 0.9 with rate 2
        // and a step of 0.1 seconds the weight must stop at 1, not reach 1.1.
        if (s.m_weight == s.m_fadeTarget) {
            s.m_fading = false;
            if (s.m_stopWhenFaded && s.m_weight <= 0.0f) {
                stopState(s);
            }
        }
    }
}

bool ClipPlayer::isSynced(int layer) const {
    return std::find(m_syncedLayers.begin(), m_syncedLayers.end(), layer) != m_syncedLayers.end();
}

void ClipPlayer::advanceTimes(float deltaTime) {
    for (const auto& p : m_states) {
        ClipState& s = *p;
        if (!s.m_inUse || !s.m_enabled || isSynced(s.m_layer)) {
            continue;
        }
        // A state with the jumped flag stays at its time for one frame, so that very time is
        // sampled before it runs on.
        const float step = s.m_jumped ? 0.0f : s.m_speed * deltaTime;
        s.m_time += step;
        s.m_jumped = false;
        wrap(s, step);
    }
    for (const int layer : m_syncedLayers) {
        advanceSynced(layer, deltaTime);
    }
}

// Moves all playing states of a layer at one common phase. The speed is the average of speed /
// length by weight: clips of 1 and 2 seconds at speed 1 and weights 0.75 and 0.25 give 0.75 +
// 0.125 = 0.875 lengths per second. The heaviest state leads, the first one on a tie.
void ClipPlayer::advanceSynced(int layer, float deltaTime) {
    ClipState* leader = nullptr;
    float weightSum = 0.0f;
    float weightedSpeed = 0.0f;
    float plainSpeed = 0.0f;
    int count = 0;
    for (const auto& p : m_states) {
        ClipState& s = *p;
        if (!s.m_inUse || !s.m_enabled || s.m_layer != layer) {
            continue;
        }
        const float normalizedSpeed = s.m_speed / s.length();
        weightSum += s.m_weight;
        weightedSpeed += s.m_weight * normalizedSpeed;
        plainSpeed += normalizedSpeed;
        ++count;
        if (!leader || s.m_weight > leader->m_weight) {
            leader = &s;
        }
    }
    if (!leader) {
        return;
    }
    // If all weights are 0, the plain mean is used instead of dividing by 0; count is at least 1
    // because there is a leader.
    const float speed = weightSum > 0.0f ? weightedSpeed / weightSum : plainSpeed / float(count);
    const float step = leader->m_jumped ? 0.0f : speed * deltaTime;
    // Everyone takes the leader's phase, so a state fading in joins in step.
    const float normalizedTime = leader->normalizedTime() + step;
    for (const auto& p : m_states) {
        ClipState& s = *p;
        if (s.m_inUse && s.m_enabled && s.m_layer == layer) {
            // At phase 0.3, clips of 1 and 2 seconds stand at 0.3 and 0.6. This overwrites the
            // time of every follower, so only a jump of the leader has an effect.
            s.m_time = normalizedTime * s.length();
            s.m_jumped = false;
            // The step is in lengths here, not seconds, which is fine because wrap looks only at
            // its sign.
            wrap(s, step);
        }
    }
}

// Keeps the time in range for the repeating modes and marks a Once state that is over.
// ClampForever lets the time grow and leaves it to sampleTime to hold the last pose.
void ClipPlayer::wrap(ClipState& state, float step) {
    const float length = state.length();
    switch (wrapModeOf(state)) {
    case WrapMode::Loop:
        state.m_time = repeat(state.m_time, length);
        break;
    case WrapMode::PingPong:
        state.m_time = repeat(state.m_time, 2.0f * length);
        // One round trip, there and back, is two lengths.
        break;
    case WrapMode::ClampForever:
        break;
    // This is Once, as wrapModeOf does not return Default. Landing exactly on an end counts only
    // when moving towards it, so a state at speed 0 may rest at 0 or at its length. With length 1,
    // going from 0.95 to 1.05 ends the state.
    default:
        // A jump past either end ends it too, or it would hold there for a frame.
        state.m_ending = state.m_time > length || state.m_time < 0.0f ||
                         (step > 0.0f && state.m_time >= length) ||
                         (step < 0.0f && state.m_time <= 0.0f);
        break;
    }
}

// Starts at most one copy per call, the one waiting longest. It waits for the whole player, not
// just its layer, so a looping state holds the queue back until it is stopped.
void ClipPlayer::startNextQueued() {
    ClipState* next = nullptr;
    for (const auto& s : m_states) {
        if (s->m_inUse && s->m_waiting && (!next || s->m_serial < next->m_serial)) {
            next = s.get();
        }
    }
    if (!next || anyStillPlaying()) {
        return;
    }
    next->m_waiting = false;
    startState(*next, next->m_queuedPlayMode);
}

void ClipPlayer::mixPose() {
    m_playing.clear();
    for (const auto& s : m_states) {
        if (s->m_inUse && s->m_enabled && s->m_weight > 0.0f) {
            m_playing.push_back(s.get());
        }
    }
    // With nothing to mix, the joints keep the pose they have.
    if (m_playing.empty()) {
        return;
    }
    if (m_playing.size() == 1 && m_playing.front()->m_slotsDistinct) {
        poseFromOne(*m_playing.front());
        return;
    }
    // Higher layers go first and take their share; lower ones get what is left.
    std::sort(m_playing.begin(), m_playing.end(),
              [](const ClipState* a, const ClipState* b) { return a->m_layer > b->m_layer; });
    std::fill(m_mix.begin(), m_mix.end(), ChannelMix{});
    const std::size_t count = m_playing.size();
    // Each layer needs three full passes: accumulate divides by the finished weight sums, and
    // consumeLayer may reduce what remains only after every state of the layer has used it.
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin;
        while (end < count && m_playing[end]->m_layer == m_playing[begin]->m_layer) {
            ++end;
        }
        for (std::size_t i = begin; i < end; ++i) {
            addLayerWeights(*m_playing[i]);
        }
        for (std::size_t i = begin; i < end; ++i) {
            accumulate(*m_playing[i]);
        }
        for (std::size_t i = begin; i < end; ++i) {
            consumeLayer(*m_playing[i]);
        }
        begin = end;
    }
    writePose();
}

// Sums are kept per joint and channel, so states that key different joints do not dilute each
// other.
void ClipPlayer::addLayerWeights(const ClipState& state) {
    forEachChannel(state.clip().tracks(), state.m_jointSlots,
                   [&](std::size_t i, const JointTrack&, Channel, std::size_t) {
                       m_mix[i].layerSum += state.m_weight;
                   });
}

void ClipPlayer::accumulate(ClipState& state) {
    const float time = sampleTime(state);
    forEachChannel(state.clip().tracks(), state.m_jointSlots,
                   [&](std::size_t i, const JointTrack& track, Channel channel, std::size_t key) {
                       ChannelMix& mix = m_mix[i];
                       // Weights are scaled down only when a layer's sum exceeds 1. With 0.25 on
                       // the upper layer and two states of weight 1 below, the upper one takes
                       // 0.25 and the lower two 0.5 * 0.75 = 0.375 each, 1 in total.
                       const float share =
                           mix.layerSum > 1.0f ? state.m_weight / mix.layerSum : state.m_weight;
                       const float factor = share * mix.remaining;
                       // Higher layers have used up this channel, so there is nothing to sample.
                       if (factor <= 0.0f) {
                           return;
                       }
                       Vec4 value = sampleChannel(track, channel, time, state.m_keyCursors[key]);
                       if (channel == kRotation && glm::dot(mix.sum, value) < 0.0f) {
                           value = -value; // same hemisphere, so the sum takes the short way
                       }
                       mix.sum += value * factor;
                       mix.weight += factor;
                   });
}

void ClipPlayer::consumeLayer(const ClipState& state) {
    forEachChannel(state.clip().tracks(), state.m_jointSlots,
                   [&](std::size_t i, const JointTrack&, Channel, std::size_t) {
                       ChannelMix& mix = m_mix[i];
                       // Several states of the layer can reach the same entry. The first one takes
                       // the layer's sum off the remainder and zeroes it, so the rest pass by. A
                       // sum of 0.25 leaves 0.75 for lower layers; 1 or more leaves nothing.
                       if (mix.layerSum > 0.0f) {
                           mix.remaining *= 1.0f - std::min(mix.layerSum, 1.0f);
                           mix.layerSum = 0.0f;
                       }
                   });
}

// A lone state, its joints each keyed once: the mix of one comes to its own samples, worked
// out with the very sums the mix would do, without the mix's bookkeeping.
void ClipPlayer::poseFromOne(ClipState& state) {
    const float w = state.m_weight;
    // The same share accumulate would give, where remaining is still 1: weights above 1 count as
    // 1.
    const float factor = w > 1.0f ? w / w : w;
    if (factor <= 0.0f) {
        return;
    }
    const float time = sampleTime(state);
    const std::uint64_t frame = frameStamp();
    const Vec4 zero(0.0f);
    const std::vector<JointTrack>& tracks = state.clip().tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const JointTrack& track = tracks[i];
        const auto slot = std::size_t(state.m_jointSlots[i]);
        Transform& joint = *m_joints[slot];
        // The row follows the track, not the slot, matching the cursor index of forEachChannel.
        KeyCursor* cursors = &state.m_keyCursors[i * kChannelCount];
        if (!track.position.empty()) {
            const Vec3 p = AnimationClip::sample(track.position, time, cursors[kPosition]);
            // Multiplying by the factor and dividing by it again repeats the rounding of the full
            // mix. The write is skipped on exact equality, so a value differing in its last bit
            // would count as a move. At weight 0.25 the joint still takes the full sampled value.
            writePosition(joint, zero + Vec4(p, 0.0f) * factor, factor);
        }
        if (!track.rotation.empty()) {
            const Quat q = AnimationClip::sample(track.rotation, time, cursors[kRotation]);
            writeRotation(joint, zero + Vec4(q.x, q.y, q.z, q.w) * factor);
            m_rotationPosed[slot] = frame;
        }
        if (!track.scale.empty()) {
            const Vec3 v = AnimationClip::sample(track.scale, time, cursors[kScale]);
            writeScale(joint, zero + Vec4(v, 0.0f) * factor, factor);
        }
    }
}

void ClipPlayer::writePose() {
    const std::uint64_t frame = frameStamp();
    // Covers every joint known to the player; channels that no playing state keyed have weight 0
    // and are skipped by writeChannel.
    for (std::size_t j = 0; j < m_joints.size(); ++j) {
        Transform& joint = *m_joints[j];
        for (const Channel channel : {kPosition, kRotation, kScale}) {
            const ChannelMix& mix = m_mix[j * kChannelCount + channel];
            writeChannel(joint, channel, mix.sum, mix.weight);
        }
        // Stamped even when the rotation came out unchanged and was not written, since the clip
        // still governs it this frame.
        if (m_mix[j * kChannelCount + kRotation].weight > 0.0f) {
            m_rotationPosed[j] = frame;
        }
    }
}

// Compares with the current frame's stamp, so the answer lapses by itself when the frame count
// moves on. A joint that no clip was bound to gives false.
bool ClipPlayer::posedRotation(const Transform& joint) const {
    const auto found = std::find(m_joints.begin(), m_joints.end(), &joint);
    return found != m_joints.end() &&
           m_rotationPosed[std::size_t(found - m_joints.begin())] == frameStamp();
}

void ClipPlayer::writeChannel(Transform& joint, std::size_t channel, Vec4 sum, float weight) {
    // Leaves a channel without weight as it is, and keeps the writers below from dividing by 0.
    if (weight <= 0.0f) {
        return;
    }
    switch (channel) {
    case kPosition:
        writePosition(joint, sum, weight);
        break;
    case kRotation:
        writeRotation(joint, sum);
        break;
    default:
        writeScale(joint, sum, weight);
        break;
    }
}

// Runs after the pose is written, so the end pose stays on the joints while the state goes back to
// time 0 and a copy returns to the pool.
void ClipPlayer::finishEnded() {
    for (const auto& s : m_states) {
        if (s->m_inUse && s->m_ending) {
            stopState(*s);
        }
    }
}

} // namespace sky
