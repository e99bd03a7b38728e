#include "audio/master_bus.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

// Once the gain is back this close to unity (a thousandth of a dB) it is unity, so that a quiet
// mix after a loud moment passes untouched again.
constexpr double kUnityWithin = 1e-4;

} // namespace

MasterBus::MasterBus(int rate)
    : m_lookAhead(std::max(1, int(double(rate) * kLookAheadSeconds))),
      m_release(std::exp(-1.0 / (kReleaseSeconds * double(rate)))),
      m_delay(std::size_t(2 * m_lookAhead), 0.0f), m_needs(std::size_t(m_lookAhead + 1)),
      m_smoothing(std::size_t(m_lookAhead), 1.0), m_smoothingSum(m_lookAhead) {}

void MasterBus::process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        processFrame(stereo + 2 * i);
    }
}

// The gain that leaves with a frame is the mean of the held gains over the look-ahead after
// it came in; each of those is at most the gain its own frame needs, so the frame never passes
// the ceiling, and the mean ramps down in a straight line rather than jumping.
void MasterBus::processFrame(float* frame) {
    const float left = frame[0] * kHeadroom;
    const float right = frame[1] * kHeadroom;
    const float peak = std::max(std::abs(left), std::abs(right));
    const double needed = peak > kCeiling ? double(kCeiling / peak) : 1.0;
    m_envelope = std::min(heldGain(needed), 1.0 - (1.0 - m_envelope) * m_release);
    if (m_envelope > 1.0 - kUnityWithin) {
        m_envelope = 1.0;
    }

    double& oldest = m_smoothing[std::size_t(m_at)];
    m_belowUnity += (m_envelope < 1.0 ? 1 : 0) - (oldest < 1.0 ? 1 : 0);
    m_smoothingSum += m_envelope - oldest;
    oldest = m_envelope;
    if (m_belowUnity == 0) {
        m_smoothingSum = double(m_lookAhead); // no rounding carried past a loud moment
    }
    const double gain = m_belowUnity == 0 ? 1.0 : m_smoothingSum / double(m_lookAhead);

    // The clamp only catches the rounding of the mean.
    float* delayed = m_delay.data() + 2 * m_at;
    frame[0] = std::clamp(float(double(delayed[0]) * gain), -kCeiling, kCeiling);
    frame[1] = std::clamp(float(double(delayed[1]) * gain), -kCeiling, kCeiling);
    delayed[0] = left;
    delayed[1] = right;
    m_at = (m_at + 1) % m_lookAhead;
    ++m_frame;
}

double MasterBus::heldGain(double needed) {
    const int capacity = int(m_needs.size());
    const auto at = [&](int i) -> Need& {
        return m_needs[std::size_t((m_needsFront + i) % capacity)];
    };
    while (m_needsCount > 0 && at(0).frame + std::uint64_t(m_lookAhead) < m_frame) {
        m_needsFront = (m_needsFront + 1) % capacity;
        --m_needsCount;
    }
    // A gain no lower than the newest can never again be the lowest in the window.
    while (m_needsCount > 0 && at(m_needsCount - 1).gain >= needed) {
        --m_needsCount;
    }
    at(m_needsCount++) = Need{m_frame, needed};
    return at(0).gain;
}

} // namespace sky
