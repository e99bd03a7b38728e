#include "engine/anim/animation_clip.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cassert>

namespace sky {

namespace {

template <class Key> void insertSorted(std::vector<Key>& keys, Key key) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                                     [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, key);
}

// The pair of keys around `time` and the factor between them; a single key or a time
// outside the keys gives the same key twice.
template <class Key>
void bracket(const std::vector<Key>& keys, float time, const Key*& from, const Key*& to,
             float& factor) {
    assert(!keys.empty());
    factor = 0.0f;
    if (time <= keys.front().time) {
        from = to = &keys.front();
        return;
    }
    if (time >= keys.back().time) {
        from = to = &keys.back();
        return;
    }
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    to = &*next;
    from = &*(next - 1);
    factor = (time - from->time) / (to->time - from->time);
}

} // namespace

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : m_name(std::move(name)), m_length(length), m_wrapMode(wrapMode) {
    assert(length > 0.0f);
}

JointTrack& AnimationClip::track(std::string_view path) {
    for (JointTrack& t : m_tracks) {
        if (t.path == path) {
            return t;
        }
    }
    m_tracks.push_back(JointTrack{std::string(path), {}, {}, {}});
    return m_tracks.back();
}

const JointTrack* AnimationClip::findTrack(std::string_view path) const {
    for (const JointTrack& t : m_tracks) {
        if (t.path == path) {
            return &t;
        }
    }
    return nullptr;
}

void AnimationClip::addPositionKey(std::string_view path, float time, Vec3 position) {
    insertSorted(track(path).position, VectorKey{time, position});
}

void AnimationClip::addRotationKey(std::string_view path, float time, Quat rotation) {
    insertSorted(track(path).rotation, RotationKey{time, glm::normalize(rotation)});
}

void AnimationClip::addScaleKey(std::string_view path, float time, Vec3 scale) {
    insertSorted(track(path).scale, VectorKey{time, scale});
}

Vec3 AnimationClip::sample(const std::vector<VectorKey>& keys, float time) {
    const VectorKey* from = nullptr;
    const VectorKey* to = nullptr;
    float factor = 0.0f;
    bracket(keys, time, from, to, factor);
    return lerpUnclamped(from->value, to->value, factor);
}

Quat AnimationClip::sample(const std::vector<RotationKey>& keys, float time) {
    const RotationKey* from = nullptr;
    const RotationKey* to = nullptr;
    float factor = 0.0f;
    bracket(keys, time, from, to, factor);
    if (from == to) {
        return glm::normalize(from->value); // what the slerp of a key with itself comes to
    }
    return slerp(from->value, to->value, factor);
}

Transform& AnimationClip::joint(SceneObject& object, const JointTrack& track) const {
    SceneObject* found = track.path.empty() ? &object : object.findChild(track.path);
    if (!found) {
        contentError("clip \"" + m_name + "\" animates the joint \"" + track.path + "\", which \"" +
                     object.name() + "\" does not have");
    }
    return found->transform();
}

void AnimationClip::sample(SceneObject& object, float time) const {
    time = clamp(time, 0.0f, m_length);
    for (const JointTrack& t : m_tracks) {
        Transform& pose = joint(object, t);
        if (!t.position.empty()) {
            pose.setLocalPosition(sample(t.position, time));
        }
        if (!t.rotation.empty()) {
            pose.setLocalRotation(sample(t.rotation, time));
        }
        if (!t.scale.empty()) {
            pose.setLocalScale(sample(t.scale, time));
        }
    }
}

} // namespace sky
