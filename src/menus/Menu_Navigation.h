#pragma once

#include "core/types.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {
class BoxCollider;
class ClipPlayer;
class Collider;
class TextLabel;
} // namespace sky

namespace skylorn {

// The menu model both scene controllers share: panels of text buttons, one highlighted, moved
// by the vertical axis, changed by the horizontal axis or on-screen arrows, confirmed, left,
// or tapped directly. What each panel does is the controller's.
class Menu_Navigation : public sky::Component {
public:
    static constexpr float kAxisRest = 0.1f;     // the axes count as at rest strictly inside
    static constexpr float kOpeningWait = 0.75f; // before the opening flight starts
    static constexpr int kFlightClips = 6;

    int menuPos = 0; // the highlighted button of the current panel; -1 after a stray tap
    int menuID = 0;  // the current panel
    bool toSave = false;
    bool navigating = false;   // an axis step waits for the axes to rest; also busy
    bool changingMenu = false; // an action or panel switch runs
    bool usingKeys = false;    // the axes were used; the pointer shows from then on

    sky::SceneObject* m_Pointer = nullptr;
    std::vector<sky::SceneObject*> m_Menus;                // panel roots by menuID
    std::vector<std::vector<sky::TextLabel*>> menuBtnList; // each panel's buttons
    std::vector<sky::BoxCollider*> m_Arrows; // pairs: even lowers a value, odd raises it
    std::array<std::uint32_t, 2> layerGUI{}; // masks: [0] buttons and labels, [1] arrows
    int soundMenu = 0;

    // Scenes whose camera flies between panels.
    sky::ClipPlayer* camAnim = nullptr;
    std::array<std::string, kFlightClips> menuAnim{};

    // The camera clip a flight from panel `from` to panel `to` takes.
    static int FlightClip(int from, int to, bool deeper);

    // Switches to panel `m` while the camera flies there; `deeper` plays the clip forwards,
    // else backwards from its end. Input is blocked for the flight. A flight started during
    // another replaces it, and the panel the old one was heading for is hidden again.
    void NextMenu(int m, bool deeper);
    // The scene's opening: input stays blocked for kOpeningWait and the length of clip 0,
    // which the camera plays once the wait is over.
    void StartOpeningFlight();

    // Whether the camera is on its way to another panel: a main-menu confirm takes input
    // again while its flight runs.
    bool Flying() const;
    // The panel's buttons, empty for a panel number outside the lists.
    const std::vector<sky::TextLabel*>& PanelButtons(int panel) const;

protected:
    // The per-frame input handling, for the controller to run when its menu takes input.
    void MenuInput();
    // The menu click, once.
    void PlayMenuSound();
    // The index in the current panel of the button on `object`, or -1.
    int ButtonIndex(const sky::SceneObject& object) const;
    int ArrowIndex(const sky::Collider& collider) const;
    bool MenuPosOnPanel() const;
    // Shows the pointer beside the highlighted button. False when nothing is highlighted.
    bool MovePointer(bool keepButtonDepth, float depth);

    // The actions the panels give meaning to.
    virtual void PointerChange() = 0;
    virtual void ArrowsClick(sky::Collider& arrow) = 0;
    virtual void HorizontalNav(int d) = 0;
    virtual void ButtonConfirm() = 0;
    virtual void ButtonBack() = 0;
    // A tap that hit `collider` on one of the GUI layers.
    virtual void TapHit(sky::Collider& collider, bool onArrows) = 0;
    // The camera clip a flight takes, -1 for none: FlightClip unless the controller knows
    // better.
    virtual int FlightTo(int from, int to, bool deeper) const {
        return FlightClip(from, to, deeper);
    }
    // Called as the opening flight's camera clip starts.
    virtual void OpeningFlightStarted() {}
    // The gamepad whose east button goes back: any, unless the controller names one.
    virtual int BackGamepad() const { return sky::Input::kAnyGamepad; }
    // Whether confirm and back set changingMenu before they act.
    virtual bool BusyDuringActions() const { return false; }

private:
    // A touch or a mouse press began this frame, at `point`.
    bool TapBegan(sky::Vec3& point);
    // Whether the tap hit something on the GUI layers, which then acts.
    bool TapAt(sky::Vec3 point);
    void Hover();
    sky::Routine Flight(int from, int to, bool deeper);
    sky::Routine OpeningFlight();
    float PlayFlightClip(int clip, bool forwards);

    sky::RoutineHandle m_flight;
    int m_flightTarget = -1;
};

} // namespace skylorn
