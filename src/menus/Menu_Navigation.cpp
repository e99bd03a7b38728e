/*
 * Turns axes, taps, hovering, confirm and back into changes of the highlighted row and calls to
 * the controller's virtual actions, and moves between panels with a camera flight. MenuInput reads
 * one frame: an axis step first, then hovering, then at most one of tap, confirm or back. NextMenu
 * shows the target panel at once, but menuID names the old one until the Flight routine lands. The
 * flags navigating and changingMenu are raised for a flight and lowered when it ends; MenuInput
 * itself tests only navigating, so holding input back on changingMenu is up to the controller.
 */
#include "menus/Menu_Navigation.h"

#include "engine/anim/clip_player.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/collision_world.h"
#include "engine/input/input.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/sound_pool.h"

#include <algorithm>
#include <cmath>

namespace skylorn {

namespace {

constexpr int kInformationPanel = 10;

bool AtRest(float axis) {
    return axis > -Menu_Navigation::kAxisRest && axis < Menu_Navigation::kAxisRest;
}

bool ConfirmPressed(const sky::Input& in) {
    return in.keyDown(sky::Key::Return) || in.keyDown(sky::Key::KeypadEnter) ||
           in.keyDown(sky::Key::Space) || in.gamepadButtonDown(sky::gamepad::kSouth);
}

bool BackPressed(const sky::Input& in, int pad) {
    return in.keyDown(sky::Key::Escape) || in.gamepadButtonDown(sky::gamepad::kEast, pad);
}

} // namespace

// Going back gives the clip that led in, so playing it in reverse retraces the way: 0 to 1 takes
// clip 3, and 1 to 0 takes clip 3 again. Clip 2 likewise serves 5, 6, 7 and 9 going in and 3, 4
// and 8 coming back. Pairs not listed fall to clip 0, which the opening also plays.
int Menu_Navigation::FlightClip(int from, int to, bool deeper) {
    if (deeper) {
        switch (to) {
        case 1:
            return 3;
        case 2:
            return 4;
        case 3:
        case 4:
        case 8:
            return 1;
        case 5:
        case 6:
        case 7:
        case 9:
            return 2;
        case kInformationPanel:
            return 5;
        default:
            return 0;
        }
    }
    switch (to) {
    case 0:
        return from == 1 ? 3 : from == kInformationPanel ? 5 : 1;
    case 1:
        return 4;
    case 3:
    case 4:
    case 8:
        return 2;
    default:
        return 0;
    }
}

// The result is a reference, so the empty case needs a list that outlives the call.
const std::vector<sky::TextLabel*>& Menu_Navigation::PanelButtons(int panel) const {
    static const std::vector<sky::TextLabel*> none;
    return panel >= 0 && panel < int(menuBtnList.size()) ? menuBtnList[std::size_t(panel)] : none;
}

bool Menu_Navigation::MenuPosOnPanel() const {
    return menuPos >= 0 && menuPos < int(PanelButtons(menuID).size());
}

int Menu_Navigation::ButtonIndex(const sky::SceneObject& object) const {
    const auto& buttons = PanelButtons(menuID);
    const auto found = std::find_if(buttons.begin(), buttons.end(), [&](sky::TextLabel* b) {
        return &b->sceneObject() == &object;
    });
    return found == buttons.end() ? -1 : int(found - buttons.begin());
}

int Menu_Navigation::ArrowIndex(const sky::Collider& collider) const {
    const auto found = std::find(m_Arrows.begin(), m_Arrows.end(), &collider);
    return found == m_Arrows.end() ? -1 : int(found - m_Arrows.begin());
}

void Menu_Navigation::PlayMenuSound() {
    world().platform().soundPool->play(soundMenu, 1.0f, sky::SoundPool::kSameAsLeft, 1, false,
                                       1.0f);
}

bool Menu_Navigation::MovePointer(bool keepButtonDepth, float depth) {
    if (!MenuPosOnPanel()) {
        return false;
    }
    // Shown from the start, so the first step down is seen to leave the first row.
    if (!m_Pointer->activeSelf()) {
        m_Pointer->setActive(true);
    }
    const sky::Vec3 at = PanelButtons(menuID)[std::size_t(menuPos)]->transform().localPosition();
    m_Pointer->transform().setLocalPosition({at.x, at.y, keepButtonDepth ? at.z : depth});
    return true;
}

void Menu_Navigation::MenuInput() {
    sky::Input& in = input();
    const bool wasNavigating = navigating;
    const int startPos = menuPos;
    const float vertical = in.axisRaw("Vertical");
    const float horizontal = in.axisRaw("Horizontal");

    // One push of an axis moves one step: navigating stays set until both axes rest and the mouse
    // button is up. A negative vertical value goes down the list, and the ends wrap, so with four
    // rows a step down from 3 lands on 0.
    if (!wasNavigating) {
        const int last = int(PanelButtons(menuID).size()) - 1;
        if (vertical < -kAxisRest) {
            menuPos = menuPos == last ? 0 : menuPos + 1;
            usingKeys = navigating = true;
        } else if (vertical > kAxisRest) {
            menuPos = menuPos == 0 ? last : menuPos - 1;
            usingKeys = navigating = true;
        }
        if (horizontal < -kAxisRest) {
            HorizontalNav(-1);
            navigating = usingKeys = true;
        } else if (horizontal > kAxisRest) {
            HorizontalNav(+1);
            navigating = usingKeys = true;
        }
    } else if (AtRest(vertical) && AtRest(horizontal) && !in.mouseButton(0)) {
        navigating = false;
    }
    // Only an axis step that changed the row reports here; startPos was taken before the step, and
    // Hover runs afterwards so its own change is not announced.
    if (usingKeys && navigating && menuPos != startPos) {
        PointerChange();
    }
    Hover();

    // One action a frame: a confirm that resumes the round and a back in the same frame
    // would otherwise reopen a panel nothing answers.
    sky::Vec3 tapPoint{0.0f};
    const bool tapped = TapBegan(tapPoint);
    if (tapped && TapAt(tapPoint)) {
        return;
    }
    // A tap that hit nothing still rules out confirm in this frame, but not back.
    if (!tapped && ConfirmPressed(in)) {
        // The flag is raised before the action, since the action may itself start or finish a
        // panel switch; a flag already set is kept.
        changingMenu = changingMenu || BusyDuringActions();
        ButtonConfirm();
        return;
    }
    if (BackPressed(in, BackGamepad())) {
        changingMenu = changingMenu || BusyDuringActions();
        ButtonBack();
    }
}

bool Menu_Navigation::TapBegan(sky::Vec3& point) {
    sky::Input& in = input();
    // If several touches begin in one frame, the last in the list wins. A mouse press reported
    // while touches exist but none began takes the position of touch 0.
    int began = -1;
    for (int i = 0; i < in.touchCount(); ++i) {
        if (in.touch(i).phase == sky::TouchPhase::Began) {
            began = i;
        }
    }
    if (began < 0 && !in.mouseButtonDown(0)) {
        return false;
    }
    point = in.mousePosition();
    if (in.touchCount() > 0) {
        point = {in.touch(std::max(began, 0)).position, 0.0f};
    }
    return true;
}

bool Menu_Navigation::TapAt(sky::Vec3 point) {
    // One ray covers both layers, so the hit it returns decides between button and arrow.
    const auto hit =
        world().collision().raycastFromScreen(point, INFINITY, layerGUI[0] | layerGUI[1]);
    if (!hit) {
        return false;
    }
    const bool onArrows = (sky::layerMask(hit->collider->layer()) & layerGUI[1]) != 0;
    TapHit(*hit->collider, onArrows);
    return true;
}

// A desktop pointer that rests on a button highlights it, without the click sound.
void Menu_Navigation::Hover() {
    sky::Input& in = input();
    // A mouse that has not moved is ignored; otherwise a resting pointer would pull the highlight
    // back from a row chosen with the keys.
    if (in.touchCount() > 0 || (in.axisRaw("Mouse X") == 0.0f && in.axisRaw("Mouse Y") == 0.0f)) {
        return;
    }
    const auto hit =
        world().collision().raycastFromScreen(in.mousePosition(), INFINITY, layerGUI[0]);
    if (!hit) {
        return;
    }
    const int index = ButtonIndex(hit->collider->sceneObject());
    if (index < 0 || index == menuPos) {
        return;
    }
    menuPos = index;
    m_Pointer->setActive(true);
    // The pointer keeps its own depth and only takes the button's x and y.
    MovePointer(false, m_Pointer->transform().localPosition().z);
}

bool Menu_Navigation::Flying() const {
    return m_flight && world().routines().running(m_flight);
}

// Here m must be a valid index into m_Menus. Replacing a flight hides the abandoned target unless
// it is the panel still current or the new destination: flying 0 to 1 and then asking for 2 hides
// 1, while panel 0 stays up until the landing.
void Menu_Navigation::NextMenu(int m, bool deeper) {
    if (Flying()) {
        stopRoutine(m_flight);
        if (m_flightTarget != menuID && m_flightTarget != m) {
            m_Menus[std::size_t(m_flightTarget)]->setActive(false);
        }
    }
    navigating = changingMenu = true;
    m_Menus[std::size_t(m)]->setActive(true);
    if (deeper && m == kInformationPanel) {
        m_Pointer->setActive(false);
    }
    m_flightTarget = m;
    m_flight = startRoutine(Flight(menuID, m, deeper));
}

float Menu_Navigation::PlayFlightClip(int clip, bool forwards) {
    sky::ClipState& state = camAnim->state(menuAnim[std::size_t(clip)]);
    state.setSpeed(forwards ? 1.0f : -1.0f);
    // Reverse play has to start at the clip's end, as from time 0 there would be nothing left to
    // run.
    if (!forwards) {
        state.setTime(state.length());
    }
    camAnim->play(menuAnim[std::size_t(clip)]);
    return state.length();
}

sky::Routine Menu_Navigation::Flight(int from, int to, bool deeper) {
    const int clip = FlightTo(from, to, deeper);
    co_await sky::wait(clip < 0 ? 0.0f : PlayFlightClip(clip, deeper));
    // The old panel is hidden before the new one is shown, so a flight to the same panel leaves it
    // visible. PointerChange comes after menuID and menuPos are set because the controller reads
    // them to place the pointer.
    m_Menus[std::size_t(menuID)]->setActive(false);
    menuPos = 0;
    menuID = to;
    m_Menus[std::size_t(to)]->setActive(true);
    m_flightTarget = -1;
    PointerChange();
    navigating = changingMenu = false;
}

void Menu_Navigation::StartOpeningFlight() {
    navigating = changingMenu = true;
    // The handle is not kept in m_flight, so Flying() does not report the opening and NextMenu
    // does not stop it.
    startRoutine(OpeningFlight());
}

sky::Routine Menu_Navigation::OpeningFlight() {
    co_await sky::wait(kOpeningWait);
    const float length = PlayFlightClip(0, true);
    OpeningFlightStarted();
    co_await sky::wait(length);
    PointerChange();
    navigating = changingMenu = false;
}

} // namespace skylorn
