/*
 * Simulates a display from scripted input. Focus changes and close requests wait in a pending list
 * until the next frame begins, which publishes them as that frame's events and updates the focus
 * and close state from them.
 */
#include "platform/headless/headless_display.h"

#include "core/log.h"
#include "platform/platform.h"

#include <cassert>

namespace sky {

HeadlessDisplay::HeadlessDisplay() : m_date(localDateNow()) {}

void HeadlessDisplay::beginFrame(float realDeltaTime) {
    // A negative frame time adds nothing, so the clock never runs backwards.
    m_clock += double(realDeltaTime > 0.0f ? realDeltaTime : 0.0f);
    // Swapping before clearing drops the previous frame's events while both buffers keep their
    // memory.
    m_frameEvents.swap(m_pending);
    m_pending.clear();
    for (const AppEvent event : m_frameEvents) {
        if (event == AppEvent::FocusLost || event == AppEvent::FocusGained) {
            m_focus = event == AppEvent::FocusGained;
        } else {
            m_closeRequested = true;
        }
    }
}

int HeadlessDisplay::refreshRate() const {
    return m_reportedRefreshRate > 0 ? m_reportedRefreshRate : kAssumedRefreshRate;
}

void HeadlessDisplay::setTargetFrameRate(int framesPerSecond) {
    m_targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kUnlimitedFrameRate;
}

std::string HeadlessDisplay::appVersion() const {
    return SKYLORN_VERSION;
}

bool HeadlessDisplay::openUrl(std::string_view url) {
    if (!isOpenableAddress(url)) {
        logWarning("not opening \"" + std::string(url) +
                   "\": only http and https addresses and local HTML pages open");
        return false;
    }
    // The address is only recorded; no browser starts.
    m_openedUrls.emplace_back(url);
    return true;
}

void HeadlessDisplay::loseFocus() {
    // Compares with the focus as it will be once the queue is applied, not as it is now: losing it
    // twice queues one event, while losing and regaining it within a frame queues both.
    if (m_focusAfterPending) {
        m_focusAfterPending = false;
        queue(AppEvent::FocusLost);
    }
}

void HeadlessDisplay::gainFocus() {
    if (!m_focusAfterPending) {
        m_focusAfterPending = true;
        queue(AppEvent::FocusGained);
    }
}

void HeadlessDisplay::pressClose() {
    queue(AppEvent::CloseRequested);
}

HeadlessDisplay& headlessDisplay(Platform& platform) {
    auto* display = dynamic_cast<HeadlessDisplay*>(platform.display.get());
    assert(display && "the world was not made with the headless platform");
    return *display;
}

} // namespace sky
