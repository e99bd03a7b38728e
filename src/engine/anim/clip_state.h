#pragma once

#include "engine/anim/animation_clip.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sky {

enum class PlayMode { StopSameLayer, StopAll };
enum class QueueMode { CompleteOthers, PlayNow };

// The playback of one clip on a clip player: whether it plays, how much it counts, where it
// is and how fast it moves. The player advances and samples it once a frame.
class ClipState {
public:
    ClipState(const AnimationClip& clip, std::string name)
        : m_clip(&clip), m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    const AnimationClip& clip() const { return *m_clip; }
    float length() const { return m_clip->length(); }

    // A disabled state keeps its time; stopping (through the player) also rewinds it.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    float weight() const { return m_weight; }
    void setWeight(float weight) {
        m_weight = weight;
        m_fading = false;
    }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    // A jump: the next evaluation samples this very time, remapped by the wrap mode.
    float time() const { return m_time; }
    void setTime(float time) {
        m_time = time;
        m_jumped = true;
    }
    float normalizedTime() const { return m_time / length(); }
    void setNormalizedTime(float normalizedTime) { setTime(normalizedTime * length()); }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    WrapMode wrapMode() const { return m_wrapMode; }
    void setWrapMode(WrapMode mode) { m_wrapMode = mode; }

private:
    friend class ClipPlayer;
    friend class ClipStateRef;

    const AnimationClip* m_clip;
    std::string m_name;
    bool m_enabled = false;
    float m_weight = 0.0f;
    float m_speed = 1.0f;
    float m_time = 0.0f;
    int m_layer = 0;
    WrapMode m_wrapMode = WrapMode::Default;

    // Playback bookkeeping.
    bool m_jumped = false; // time set since the last evaluation
    bool m_ending = false; // a Once state that reached its end in this evaluation
    bool m_fading = false;
    bool m_stopWhenFaded = false;
    float m_fadeTarget = 0.0f;
    float m_fadeRate = 0.0f;             // weight per second
    std::uint64_t m_startFrame = 0;      // frame count + 1 of the last start, for cancelling
    std::vector<int> m_jointSlots;       // the player's joint slot of each clip track
    std::vector<KeyCursor> m_keyCursors; // position, rotation and scale of each clip track
    bool m_slotsDistinct = true;         // no two tracks pose the same joint

    // Duplicates made by playQueued.
    const ClipState* m_original = nullptr;
    bool m_inUse = true;
    bool m_waiting = false; // queued behind the others, not started yet
    PlayMode m_queuedPlayMode = PlayMode::StopSameLayer;
    std::uint64_t m_serial = 0; // queue order; changes when the slot is reused
};

} // namespace sky
