/*
 * Watches the running round and shows a new player one hint card at a time. Each frame gathers the
 * round's state into a Moment, lets a started or ended round reset the hint flags, closes a hint
 * that is due to go, and then asks for the next one. Showing a hint marks it as shown for this
 * round; hiding it by key or tap also marks it as dismissed, which later rounds inherit. The card
 * is drawn only while the player steers, so a pause takes it off without ending it.
 */
#include "arena_control/FirstPlayGuide.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/GuideTexts.h"
#include "state/DataHolder.h"

#include <algorithm>

namespace skylorn {

// The latest stage of the round decides alone: once it is reached, earlier hints are not made up
// for. With roundCores 0, a core waiting and the collect hint already shown, the answer is
// kNoHint, even if the run hint never appeared.
int FirstPlayGuide::HintFor(const Moment& moment, const HintFlags& shown) {
    if (!moment.playing || moment.lifetimeCores >= kLearnedCores) {
        return kNoHint;
    }
    if (moment.roundCores > 0) {
        return shown[kShieldHint] ? kNoHint : kShieldHint;
    }
    if (moment.coreWaiting) {
        return shown[kCollectHint] ? kNoHint : kCollectHint;
    }
    return shown[kRunHint] ? kNoHint : kRunHint;
}

void FirstPlayGuide::awake() {
    m_strings = GuideTexts::Load(world().platform().assetDir,
                                 DataHolder::op_Settings[DataHolder::kLanguage]);
    hideText->setText(m_strings[GuideTexts::kHideHint]);
    panel->setActive(false);
}

// The pools' object wakes with the rest of the arena, after the guide.
void FirstPlayGuide::start() {
    // Without that object or its pool m_pool stays null, and Observe then reports that no core is
    // waiting.
    if (sky::SceneObject* manager = world().find("Game_Manager")) {
        m_pool = manager->getComponent<ObjPool>();
    }
}

FirstPlayGuide::Moment FirstPlayGuide::Observe() const {
    Moment moment;
    moment.playing =
        DataHolder::CanControl() && !DataHolder::GameOver() && !DataHolder::GamePaused();
    if (m_pool) {
        moment.coreWaiting =
            std::any_of(m_pool->l_coreBall.begin(), m_pool->l_coreBall.end(),
                        [](const sky::SceneObject* core) { return core->activeSelf(); });
    }
    moment.roundCores = SpawnBots_Core::numberCoreTotal;
    moment.lifetimeCores = DataHolder::op_Statistics[DataHolder::kCoresCollected];
    return moment;
}

void FirstPlayGuide::update() {
    const Moment moment = Observe();
    NewRoundCheck(moment);
    // Judged on the age reached by the frame before, so a hint stays up until 6 s of play have
    // been added. The tenth lifetime core closes it at once.
    const bool expired = m_age >= kHintSeconds || moment.lifetimeCores >= kLearnedCores;
    if (m_hint != kNoHint && expired) {
        m_hint = kNoHint;
    }
    // A hint ignores the keys of the frame it comes up in: they may be the ones that started
    // the round.
    const int next = HintFor(moment, m_shown);
    if (next != kNoHint) {
        Show(next);
    } else if (m_hint != kNoHint && moment.playing) {
        if (HidePressed()) {
            m_dismissed[std::size_t(m_hint)] = true;
            m_hint = kNoHint;
        } else {
            // Only frames of play are added, so a pause does not use up the reading time.
            m_age += time().deltaTime;
        }
    }
    const bool shown = m_hint != kNoHint && moment.playing;
    if (panel->activeSelf() != shown) {
        panel->setActive(shown);
    }
    if (shown) {
        KeepCharacterInSight();
    }
}

// The card swaps to the other edge of the view when the character runs under it.
void FirstPlayGuide::KeepCharacterInSight() {
    const sky::Camera* camera = sky::Camera::main(world());
    if (!camera || !DataHolder::player01) {
        return;
    }
    const sky::Vec3 character =
        camera->worldToScreenPoint(DataHolder::player01->transform().position());
    if (OnCard(character)) {
        sky::Vec3 at = panel->transform().localPosition();
        // Mirrored about the parent's origin: a card at y = 4 goes to -4, and the same step brings
        // it back later.
        at.y = -at.y;
        panel->transform().setLocalPosition(at);
    }
}

// A round that ended takes its hints with it; the next one starts them afresh, but for those
// the player hid.
void FirstPlayGuide::NewRoundCheck(const Moment& moment) {
    if (DataHolder::GameOver()) {
        m_roundOver = true;
        m_hint = kNoHint;
    } else if (m_roundOver && moment.playing) {
        m_roundOver = false;
        // Runs before HintFor in the same update, so the new round's first playing frame can
        // already bring up a hint.
        m_shown = m_dismissed;
    }
}

void FirstPlayGuide::Show(int hint) {
    m_hint = hint;
    m_shown[std::size_t(hint)] = true;
    m_age = 0.0f;
    // The three hint texts must follow each other from kRunHint in the order of the hint numbers,
    // as must the pictures.
    hintText->setText(m_strings[GuideTexts::kRunHint + std::size_t(hint)]);
    picture->texture = pictures[std::size_t(hint)];
}

bool FirstPlayGuide::HidePressed() const {
    const sky::Input& in = input();
    return in.keyDown(sky::Key::Return) || in.keyDown(sky::Key::KeypadEnter) ||
           in.keyDown(sky::Key::Space) || in.gamepadButtonDown(sky::gamepad::kSouth) ||
           TappedOnPanel();
}

// By the backing's outline on screen rather than a collider: the round's collision world
// stays as it would be without the guide.
bool FirstPlayGuide::TappedOnPanel() const {
    const sky::Input& in = input();
    sky::Vec3 point;
    if (in.touchCount() > 0 && in.touch(0).phase == sky::TouchPhase::Began) {
        point = sky::Vec3(in.touch(0).position, 0.0f);
    } else if (in.mouseButtonDown(0)) {
        point = in.mousePosition();
    } else {
        return false;
    }
    return OnCard(point);
}

bool FirstPlayGuide::OnCard(sky::Vec3 point) const {
    const sky::Camera* camera = sky::Camera::main(world());
    if (!camera) {
        return false;
    }
    const sky::Transform& place = backing->transform();
    const sky::Vec2 half = backing->size * 0.5f;
    // Two opposite corners are enough for an upright card. The min and max below keep the test
    // right whichever corner lands lower on screen.
    const sky::Vec3 low = camera->worldToScreenPoint(place.transformPoint({-half.x, -half.y, 0}));
    const sky::Vec3 high = camera->worldToScreenPoint(place.transformPoint({half.x, half.y, 0}));
    return point.x >= std::min(low.x, high.x) && point.x <= std::max(low.x, high.x) &&
           point.y >= std::min(low.y, high.y) && point.y <= std::max(low.y, high.y);
}

} // namespace skylorn
