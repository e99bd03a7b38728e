/*
 * Saves the drawn frame when the key goes down and shows the outcome in the view for a moment.
 * afterStep() first takes down a notice whose time is up, then calls save() and hands the matching
 * text to showNotice(). The notice is a named child of the camera inside the world; this class
 * keeps only the time at which it ends.
 */
#include "app/screenshot_key.h"

#include "core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "menus/TextDocument.h"
#include "platform/render_device.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace skylorn {

namespace {

constexpr sky::Color kPlate{0.05f, 0.08f, 0.2f, 0.8f}; // the stats overlay's navy, see-through
constexpr sky::Color kWriting{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kLineHeight = 0.06f; // of the view's half height
constexpr float kAdvance = 0.62f;    // a character's width over the line height, about
constexpr float kFromBottom = 0.8f;  // of the half height, below the centre
constexpr int kNoticeOrder = 210;    // over the menus and the stats overlay

// Counts code points rather than bytes, since the plate's width depends on it. UTF-8 continuation
// bytes have 10 as their top bits and are passed over, so a two-byte letter counts once.
std::size_t Characters(const std::string& utf8) {
    return std::size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}

} // namespace

ScreenshotKey::ScreenshotKey(sky::Environment environment, std::filesystem::path fallbackFolder,
                             const std::filesystem::path& notices)
    : m_environment(std::move(environment)), m_fallbackFolder(std::move(fallbackFolder)) {
    for (std::size_t language = 0; language < m_notices.size(); ++language) {
        // kFailed is the highest index used, so kFailed + 1 asks for two strings.
        m_notices[language] = TextDocument::Strings(notices, int(language), kFailed + 1);
    }
}

void ScreenshotKey::afterStep(sky::World& world) {
    if (m_noticeUntil >= 0.0 && world.realTime() >= m_noticeUntil) {
        hideNotice(world);
    }
    if (!world.platform().renderer || !world.input().keyDown(sky::Key::F12)) {
        return;
    }
    // Saved before the notice is made, so the picture cannot contain the notice about itself.
    const bool saved = save(world);
    // The language is looked up at each press, so a change in the settings shows in the next
    // notice.
    const auto& notices =
        m_notices[std::size_t(TextDocument::LanguageIndex(DataHolder::op_Settings[1]))];
    showNotice(world, notices[saved ? kSaved : kFailed]);
}

bool ScreenshotKey::save(sky::World& world) {
    const std::optional<std::filesystem::path> folder =
        sky::screenshotFolder(m_environment, m_fallbackFolder);
    if (!folder) {
        const std::filesystem::path pictures = sky::picturesFolder(m_environment);
        sky::logError("cannot save a screenshot: neither " +
                      (pictures.empty() ? "a pictures folder" : (pictures / "Skylorn").string()) +
                      " nor the data folder " + m_fallbackFolder.string() +
                      " can be made or written to");
        return false;
    }
    const std::filesystem::path file = sky::screenshotFile(*folder, LocalTimeNow());
    if (!world.platform().renderer->saveScreenshot(file)) {
        return false; // the device said why
    }
    sky::logInfo("screenshot saved to " + file.string());
    return true;
}

void ScreenshotKey::showNotice(sky::World& world, const std::string& text) {
    // One notice at a time: a second press replaces the first and starts the two seconds again.
    hideNotice(world);
    sky::Camera* camera = sky::Camera::main(world);
    if (!camera) {
        return;
    }
    // At distance 1 from the camera, where the notice is put, half the view's height is the
    // tangent of half the field of view. 60 degrees give about 0.577, and so a line of about
    // 0.035.
    const float halfHeight = std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
    const float line = halfHeight * kLineHeight;
    sky::SceneObject& notice = world.createObject(kNoticeName, &camera->sceneObject());
    notice.transform().setLocalPosition({0.0f, -halfHeight * kFromBottom, 1.0f});
    auto& plate = notice.addComponent<sky::SpriteRenderer>();
    plate.colour = kPlate;
    // One line height is left free at either end: 20 characters take 20 * 0.62 + 2 = 14.4 line
    // heights.
    plate.size = {(float(Characters(text)) * kAdvance + 2.0f) * line, line * 2.0f};
    plate.sortingOrder = kNoticeOrder;
    sky::SceneObject& writing = world.createObject("text", &notice);
    auto& label = writing.addComponent<sky::TextLabel>();
    label.setText(text);
    label.characterSize = line;
    label.colour = kWriting;
    label.alignment = sky::TextAlignment::Centre;
    label.anchor = sky::TextAnchor::MiddleCentre;
    // One above the plate, which would otherwise compete with the text for the same place in the
    // order.
    label.sortingOrder = kNoticeOrder + 1;
    m_noticeUntil = world.realTime() + kNoticeSeconds;
}

void ScreenshotKey::hideNotice(sky::World& world) {
    // A scene switch takes the notice with it; then there is nothing to hide.
    if (sky::SceneObject* shown = world.find(kNoticeName)) {
        world.destroy(*shown);
    }
    // Reset even when no object was found, or afterStep() would search for the notice again every
    // frame.
    m_noticeUntil = -1.0;
}

} // namespace skylorn
