#pragma once

#include "core/types.h"
#include "engine/scene/component.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class SpriteRenderer;
class TextLabel;
class Texture;
} // namespace sky

namespace skylorn {

class ObjPool;

// Short hints over a new player's first rounds, at the moments they matter: run and let the
// robots shoot each other as the round starts, pick up the first core a robot leaves, and
// what cores build once one is taken. It only watches the round, which never waits for it; a
// hint goes after a while, at a key or a tap, and the guide stays away for good once the
// player has collected kLearnedCores in all (the stored statistics count them).
class FirstPlayGuide : public sky::Component {
public:
    static constexpr int kLearnedCores = 10;
    static constexpr float kHintSeconds = 6.0f; // of game time
    static constexpr int kNoHint = -1;
    static constexpr int kRunHint = 0;
    static constexpr int kCollectHint = 1;
    static constexpr int kShieldHint = 2;
    static constexpr int kHints = 3;

    struct Moment {
        bool playing = false;     // the player steers a round that runs
        bool coreWaiting = false; // a core lies in the arena
        int roundCores = 0;       // collected in this round
        int lifetimeCores = 0;    // collected in all, this round's among them
    };
    using HintFlags = std::array<bool, kHints>;
    // The hint the moment calls for among those not shown yet, the latest moment's first.
    static int HintFor(const Moment& moment, const HintFlags& shown);

    sky::SceneObject* panel = nullptr;      // shown with a hint
    sky::SpriteRenderer* backing = nullptr; // its size is what a tap hides
    sky::TextLabel* hintText = nullptr;
    sky::TextLabel* hideText = nullptr;
    sky::SpriteRenderer* picture = nullptr;
    std::vector<std::shared_ptr<const sky::Texture>> pictures; // by hint

    int Hint() const { return m_hint; }

    void awake() override;
    void start() override;
    void update() override;

private:
    Moment Observe() const;
    void Show(int hint);
    void NewRoundCheck(const Moment& moment);
    bool HidePressed() const;
    bool TappedOnPanel() const;
    bool OnCard(sky::Vec3 screenPoint) const;
    void KeepCharacterInSight();

    ObjPool* m_pool = nullptr;
    std::vector<std::string> m_strings;
    HintFlags m_shown{};     // this round
    HintFlags m_dismissed{}; // hidden by the player: not again while the arena stays
    int m_hint = kNoHint;
    float m_age = 0.0f; // game seconds the hint has been up
    bool m_roundOver = false;
};

} // namespace skylorn
