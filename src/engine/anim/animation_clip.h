#pragma once

#include "core/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class SceneObject;
class Transform;

// What a clip does when its time runs past either end. Default defers to the clip, then to
// the clip player, and ends up as Once.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct VectorKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct RotationKey {
    float time = 0.0f;
    Quat value{1.0f, 0.0f, 0.0f, 0.0f};
    // Worked out whenever the keys change, so that sampling spends no acos on them: the
    // sample that holds this key, and the slerp to the next key (that key on this one's side
    // of the sphere, the angle to it and its sine; keys too close for the sine take the
    // linear form instead).
    Quat held{1.0f, 0.0f, 0.0f, 0.0f};
    Quat towards{1.0f, 0.0f, 0.0f, 0.0f};
    float angle = 0.0f;
    float sinAngle = 0.0f;
    bool linear = true;
};

// Where a key list was last sampled. A playing clip samples each list a little further on
// every frame, nearly always within the same pair of keys or the next, so a cursor kept
// from frame to frame spares the search. Any value is safe: a wrong one only costs a search.
using KeyCursor = std::uint32_t;

// The key frames of one joint, found by its path under the animated object ("" is the
// object itself). An empty key list leaves that part of the pose alone.
struct JointTrack {
    std::string path;
    std::vector<VectorKey> position;
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale;
};

// Key-framed local poses of joints over a length of time; values between keys are linear
// (rotations by slerp), and times outside the keys hold the nearest key.
class AnimationClip {
public:
    AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }

    // Keys may be added in any order; each list is kept sorted by time.
    void addPositionKey(std::string_view path, float time, Vec3 position);
    void addRotationKey(std::string_view path, float time, Quat rotation);
    void addScaleKey(std::string_view path, float time, Vec3 scale);

    const std::vector<JointTrack>& tracks() const { return m_tracks; }
    const JointTrack* findTrack(std::string_view path) const;

    static Vec3 sample(const std::vector<VectorKey>& keys, float time);
    static Quat sample(const std::vector<RotationKey>& keys, float time);
    static Vec3 sample(const std::vector<VectorKey>& keys, float time, KeyCursor& cursor);
    static Quat sample(const std::vector<RotationKey>& keys, float time, KeyCursor& cursor);

    // The joint a track poses under `object`; a path that is not there is a content error.
    Transform& joint(SceneObject& object, const JointTrack& track) const;
    // Poses the joints under `object` at `time`, clamped to the clip.
    void sample(SceneObject& object, float time) const;

private:
    JointTrack& track(std::string_view path);

    std::string m_name;
    float m_length;
    WrapMode m_wrapMode;
    std::vector<JointTrack> m_tracks;
};

} // namespace sky
