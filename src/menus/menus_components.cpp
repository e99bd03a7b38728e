/*
 * Tells the component registry which named fields each menu component takes from content, which of
 * them must be present and how many entries the fixed lists hold. RegisterMenusComponents is the
 * entry point and binds the components one after another. The main-menu controller has by far the
 * most fields, so its binding is created once and handed by reference to two helpers, one for
 * panels and rows, one for what the controller fills, shows and hides. The one field that needs
 * its own parsing, the pair of eye angles, goes through a reader that returns a setter to apply to
 * the component.
 */
#include "menus/menus_components.h"

#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/box_collider.h"
#include "engine/content/component_registry.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "hud/RefusalShake.h"
#include "menus/AppVersion.h"
#include "menus/Bot_Eye_Title.h"
#include "menus/HowToPlayPage.h"
#include "menus/MainMenu_Navigation.h"
#include "menus/MenuPanel.h"
#include "menus/TextSizes.h"
#include "menus/TiltHint.h"
#include "menus/unlock_model_rotation.h"
#include "platform/render/texture.h"

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace skylorn {

namespace {

// The head's turns, in whole degrees, between which the title robot's eye flare fades.
std::function<void(Bot_Eye_Title&)> EyeAngles(sky::JsonFields& f, const sky::ContentContext&) {
    // An absent field gives an empty function, so there is no setter to apply and the component's
    // angles are left alone.
    const std::optional<std::vector<float>> degrees = f.numbers("angles");
    if (!degrees) {
        return {};
    }
    // The range test also turns away NaN, since comparing it gives false, and it keeps the later
    // conversion to int within bounds. So -90 passes, while 90.5 and 400 do not.
    const auto whole = [](float d) { return std::abs(d) <= 360.0f && d == std::trunc(d); };
    // The size is tested first, so the two elements are read only when exactly two exist.
    if (degrees->size() != 2 || !whole((*degrees)[0]) || !whole((*degrees)[1])) {
        f.fail("\"angles\" must be two whole numbers of degrees, -360 to 360");
    }
    const std::array<int, 2> angles{int((*degrees)[0]), int((*degrees)[1])};
    // The pair is captured by value because the setter outlives this function's locals.
    return [angles](Bot_Eye_Title& eye) { eye.angles = angles; };
}

using MainMenuBinding = sky::ComponentBinding<MainMenu_Navigation>;

// The panels and their buttons, each list as long as the rows its panel has.
void BindMainMenuPanels(MainMenuBinding& b) {
    using M = MainMenu_Navigation;
    // Panels the template describes wholly may follow the known ones.
    b.field("m_Menus", &M::m_Menus)
        .required()
        .field("m_Pointer", &M::m_Pointer)
        .required()
        .field("m_Arrows", &M::m_Arrows)
        .entries(M::kArrowCount)
        .required()
        .field("camAnim", &M::camAnim)
        .required()
        .field("m_Main", &M::m_Main)
        .entries(4)
        .required()
        .field("btn_Quit", &M::btn_Quit)
        .required()
        .field("m_PlayMode", &M::m_PlayMode)
        .entries(4)
        .required()
        .field("m_StageSelect", &M::m_StageSelect)
        .entries(2)
        .required()
        .field("m_Settings", &M::m_Settings)
        .entries(10)
        .required()
        .field("m_Options", &M::m_Options)
        .entries(4)
        .required()
        .field("m_PowerUps", &M::m_PowerUps)
        .entries(2)
        .required()
        .field("m_Characters", &M::m_Characters)
        .entries(2)
        .required()
        .field("m_Robots", &M::m_Robots)
        .entries(2)
        .required()
        .field("m_Stats", &M::m_Stats)
        .entries(5)
        .required()
        .field("m_Statistics", &M::m_Statistics)
        .entries(1)
        .required()
        .field("m_Ask", &M::m_Ask)
        .entries(2)
        .required();
}

// The labels, icons, bars, pictures and models the controller fills, shows and hides.
void BindMainMenuShows(MainMenuBinding& b) {
    using M = MainMenu_Navigation;
    // Lists the controller indexes by position carry an exact entry count, some taken from its own
    // constants, so a change to such a list has to be made in the controller and the content
    // together. The two sort layers at the end are the only fields here not marked required.
    b.field("m_Text_ops", &M::m_Text_ops)
        .entries(M::kTextCount)
        .required()
        .field("m_Icons", &M::m_Icons)
        .entries(M::kIconCount)
        .required()
        .field("m_Bars", &M::m_Bars)
        .entries(M::kBarCount)
        .required()
        .field("stagePictures", &M::stagePictures)
        .entries(3)
        .required()
        .field("lockPicture", &M::lockPicture)
        .required()
        .field("materials", &M::materials)
        .entries(3)
        .required()
        .field("botTextures", &M::botTextures)
        .entries(5)
        .required()
        .field("chars", &M::chars)
        .entries(9)
        .required()
        .field("botAnim", &M::botAnim)
        .required()
        .field("c_audioS_GUI", &M::c_audioS_GUI)
        .required()
        .field("btn_PrivatePolicy", &M::btn_PrivatePolicy)
        .required()
        .field("btn_HowToPlay", &M::btn_HowToPlay)
        .required()
        .field("dailyLockText", &M::dailyLockText)
        .required()
        .field("powerUpLockText", &M::powerUpLockText)
        .required()
        .field("characterLockText", &M::characterLockText)
        .required()
        .field("skinLockText", &M::skinLockText)
        .required()
        .field("refusalShake", &M::refusalShake)
        .required()
        .field("tiltHint", &M::tiltHint)
        .required()
        .field("sortLayer1", &M::sortLayer1)
        .field("sortLayer2", &M::sortLayer2);
}

} // namespace

// Each string is the name content uses, while the member pointer beside it is what the code uses;
// renaming a string therefore breaks content that still has the old name, even though everything
// compiles.
void RegisterMenusComponents(sky::ComponentRegistry& registry) {
    registry.bind<Bot_Eye_Title>("Bot_Eye_Title")
        .field("flareParticle", &Bot_Eye_Title::flareParticle)
        .required()
        .custom("angles", "two whole numbers of degrees", "[0, 0]", EyeAngles);
    registry.bind<AppVersion>("AppVersion")
        .field("versionText", &AppVersion::versionText)
        .required();
    registry.bind<TiltHint>("TiltHint").field("hint", &TiltHint::hint).required();
    // No fields to bind: the component finds its labels through the world's render scene on every
    // update.
    registry.bind<TextSizes>("TextSizes");
    // The helpers add to this same binding, so all three groups of fields belong to one component.
    // The privacy page is bound without being required.
    MainMenuBinding mainMenu = registry.bind<MainMenu_Navigation>("MainMenu_Navigation");
    mainMenu.field("privacyPolicyPage", &MainMenu_Navigation::privacyPolicyPage);
    BindMainMenuPanels(mainMenu);
    BindMainMenuShows(mainMenu);
    // No field is required here. The member defaults describe a panel with no flight clip and no
    // back row, whose way back leads to panel 0. No entry counts are set either, so labels and
    // strings may differ in length, which ShowStrings allows for by stopping at the shorter.
    registry.bind<MenuPanel>("MenuPanel")
        .field("buttons", &MenuPanel::buttons)
        .field("labels", &MenuPanel::labels)
        .field("strings", &MenuPanel::strings)
        .field("flightClip", &MenuPanel::flightClip)
        .field("backTo", &MenuPanel::backTo)
        .field("backRow", &MenuPanel::backRow);
    registry.bind<HowToPlayPage>("HowToPlayPage")
        .field("title", &HowToPlayPage::title)
        .required()
        .field("idea", &HowToPlayPage::idea)
        .required()
        .field("hints", &HowToPlayPage::hints)
        .entries(3)
        .required()
        .field("backButton", &HowToPlayPage::backButton)
        .required();
    // All four fields are optional, unlike the label references above.
    registry.bind<unlock_model_rotation>("unlock_model_rotation")
        .field("rotationSpeed", &unlock_model_rotation::rotationSpeed)
        .field("changeAnimSpeed", &unlock_model_rotation::changeAnimSpeed)
        .field("animSpeed", &unlock_model_rotation::animSpeed)
        .field("animName", &unlock_model_rotation::animName);
}

} // namespace skylorn
