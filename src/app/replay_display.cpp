/*
 * Copies the recorded focus changes of a frame into the list that events() hands the round until
 * the next call.
 */
#include "app/replay_display.h"

namespace skylorn {

ReplayDisplay::ReplayDisplay(std::unique_ptr<sky::AppDisplay> real, sky::LocalDate day)
    : m_real(std::move(real)), m_day(day) {
    m_events.reserve(16);
}

void ReplayDisplay::setFrameEvents(std::span<const sky::AppEvent> events) {
    m_events.assign(events.begin(), events.end());
}

} // namespace skylorn
