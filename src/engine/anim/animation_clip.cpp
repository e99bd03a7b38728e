/*
 * Stores keyed positions, rotations and scales per joint path and poses an object from them at a
 * given time. Adding a key keeps its list sorted by time, and for rotations also refreshes the
 * slerp values cached in the keys. Sampling finds the two keys around the time, works out the
 * factor between them and blends. A caller's cursor only speeds up that search: a stale one costs
 * time, not correctness.
 */
#include "engine/anim/animation_clip.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sky {

namespace {

template <class Key> void insertSorted(std::vector<Key>& keys, Key key) {
    // upper_bound puts a key after those already at the same time, so equal times keep the order
    // they were added in.
    const auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                                     [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, key);
}

// The index of the last key at or before `time`, for a time strictly inside the keys; the
// cursor's span and the one after it are tried before a search.
template <class Key>
std::size_t spanAt(const std::vector<Key>& keys, float time, std::size_t cursor) {
    const std::size_t last = keys.size() - 1;
    // The bound comes first because the cursor may stem from an earlier, longer key list.
    if (cursor < last && keys[cursor].time <= time) {
        if (time < keys[cursor + 1].time) {
            return cursor;
        }
        if (cursor + 1 < last && time < keys[cursor + 2].time) {
            return cursor + 1;
        }
    }
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    // next is the first key after time, so the span starts one before it. With keys at 0, 1 and 2,
    // time 1.5 finds index 2 and returns 1.
    return std::size_t(next - keys.begin()) - 1;
}

// The pair of keys around `time` and the factor between them; a single key or a time
// outside the keys gives the same key twice.
template <class Key>
void bracket(const std::vector<Key>& keys, float time, KeyCursor& cursor, const Key*& from,
             const Key*& to, float& factor) {
    assert(!keys.empty());
    factor = 0.0f;
    // These two exits keep the time strictly inside the keys, as spanAt requires, and leave the
    // cursor alone.
    if (time <= keys.front().time) {
        from = to = &keys.front();
        return;
    }
    if (time >= keys.back().time) {
        from = to = &keys.back();
        return;
    }
    const std::size_t span = spanAt(keys, time, cursor);
    cursor = KeyCursor(span);
    from = &keys[span];
    to = &keys[span + 1];
    // Never divides by zero, even with duplicate times, because spanAt returns a key at or before
    // time whose successor is strictly later. Keys at 1 and 3 with time 1.5 give 0.25.
    factor = (time - from->time) / (to->time - from->time);
}

// The same steps as slerp(from, to, t) takes for t in [0, 1], with what depends on the keys
// alone taken from the key, so the result is the same to the bit.
Quat slerpToNext(const RotationKey& from, float t) {
    // Nearly equal keys have a sine close to zero, so they must not reach the division below.
    if (from.linear) {
        return glm::normalize(glm::slerp(from.value, from.towards, t));
    }
    return glm::normalize(
        (std::sin((1.0f - t) * from.angle) * from.value + std::sin(t * from.angle) * from.towards) /
        from.sinAngle);
}

// Must run after every change to the list, since each key caches values that depend on its
// successor. The last key gets only held, as no span starts there.
void prepareSlerps(std::vector<RotationKey>& keys) {
    for (RotationKey& key : keys) {
        key.held = glm::normalize(key.value); // what the slerp of a key with itself comes to
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        RotationKey& key = keys[i];
        const Quat next = keys[i + 1].value;
        // Negating the neighbour keeps the rotation but turns the shorter way.
        key.towards = glm::dot(key.value, next) < 0.0f ? -next : next;
        const float cosAngle = glm::dot(key.value, key.towards);
        key.linear = cosAngle > 1.0f - glm::epsilon<float>();
        key.angle = key.linear ? 0.0f : std::acos(cosAngle);
        key.sinAngle = key.linear ? 0.0f : std::sin(key.angle);
    }
}

} // namespace

AnimationClip::AnimationClip(std::string name, float length, WrapMode wrapMode)
    : m_name(std::move(name)), m_length(length), m_wrapMode(wrapMode) {
    assert(length > 0.0f);
}

JointTrack& AnimationClip::track(std::string_view path) {
    // An unknown path gets a new empty track, so keys can be added without declaring the joint;
    // findTrack looks without adding.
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
    std::vector<RotationKey>& keys = track(path).rotation;
    // The cached angle comes from a dot product, which is the cosine only for unit quaternions.
    insertSorted(keys, RotationKey{time, glm::normalize(rotation)});
    // Redone for the whole list, because an inserted key becomes its predecessor's new target.
    prepareSlerps(keys);
}

void AnimationClip::addScaleKey(std::string_view path, float time, Vec3 scale) {
    insertSorted(track(path).scale, VectorKey{time, scale});
}

Vec3 AnimationClip::sample(const std::vector<VectorKey>& keys, float time) {
    KeyCursor cursor = 0;
    return sample(keys, time, cursor);
}

Quat AnimationClip::sample(const std::vector<RotationKey>& keys, float time) {
    KeyCursor cursor = 0;
    return sample(keys, time, cursor);
}

// The list must hold at least one key; bracket only asserts this.
Vec3 AnimationClip::sample(const std::vector<VectorKey>& keys, float time, KeyCursor& cursor) {
    const VectorKey* from = nullptr;
    const VectorKey* to = nullptr;
    float factor = 0.0f;
    bracket(keys, time, cursor, from, to, factor);
    return lerpUnclamped(from->value, to->value, factor);
}

Quat AnimationClip::sample(const std::vector<RotationKey>& keys, float time, KeyCursor& cursor) {
    const RotationKey* from = nullptr;
    const RotationKey* to = nullptr;
    float factor = 0.0f;
    bracket(keys, time, cursor, from, to, factor);
    // Outside the keys, or with a single one, from and to are the same key, perhaps the last,
    // whose slerp values were not prepared; held needs none of them.
    return from == to ? from->held : slerpToNext(*from, factor);
}

Transform& AnimationClip::joint(SceneObject& object, const JointTrack& track) const {
    // An empty path means the object itself.
    SceneObject* found = track.path.empty() ? &object : object.findChild(track.path);
    if (!found) {
        // Does not return, so found is valid below.
        contentError("clip \"" + m_name + "\" animates the joint \"" + track.path + "\", which \"" +
                     object.name() + "\" does not have");
    }
    return found->transform();
}

void AnimationClip::sample(SceneObject& object, float time) const {
    // Times outside the clip hold its first or last pose. The wrap mode is not applied here, so a
    // looping caller has to wrap the time first.
    time = clamp(time, 0.0f, m_length);
    for (const JointTrack& t : m_tracks) {
        Transform& pose = joint(object, t);
        // A part without keys keeps the pose's current value, and bracket is spared an empty list.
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
