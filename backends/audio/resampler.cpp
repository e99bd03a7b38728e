#include "audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <utility>

namespace sky {

namespace {

// 32 taps of a Kaiser-windowed sinc: the images of 32 kHz content lie more than 70 dB down
// at 44.1 kHz, and the pass band stays flat to about 11 kHz.
constexpr int kHalfTaps = 16;
constexpr int kTaps = 2 * kHalfTaps;
constexpr int kPhases = 256; // the filter is read between two neighbouring phases
constexpr double kKaiserBeta = 7.0;
constexpr double kCutoff = 0.86; // of the lower of the two Nyquist rates
constexpr int kBlockFrames = 512;
constexpr int kCapacity = kTaps + kBlockFrames;

double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

double windowedSinc(double x, double cutoff) {
    const double u = x / kHalfTaps;
    if (std::abs(u) >= 1.0) {
        return 0.0;
    }
    const double window = besselI0(kKaiserBeta * std::sqrt(1.0 - u * u)) / besselI0(kKaiserBeta);
    const double y = std::numbers::pi * cutoff * x;
    const double sinc = y == 0.0 ? 1.0 : std::sin(y) / y;
    return cutoff * sinc * window;
}

// Phase p holds the taps for an output frame p / kPhases of the way from one input frame to
// the next; each phase sums to 1 so a steady level passes unchanged.
std::vector<float> makeKernel(double cutoff) {
    std::vector<float> kernel(std::size_t((kPhases + 1) * kTaps));
    for (int p = 0; p <= kPhases; ++p) {
        const double fraction = double(p) / kPhases;
        double sum = 0.0;
        double taps[kTaps];
        for (int j = 0; j < kTaps; ++j) {
            taps[j] = windowedSinc(double(j - kHalfTaps + 1) - fraction, cutoff);
            sum += taps[j];
        }
        for (int j = 0; j < kTaps; ++j) {
            kernel[std::size_t(p * kTaps + j)] = float(taps[j] / sum);
        }
    }
    return kernel;
}

// A process sees one or two pairs of rates; their filters are made once and shared.
std::shared_ptr<const std::vector<float>> sharedKernel(double cutoff) {
    static std::mutex guard;
    static std::vector<std::pair<double, std::shared_ptr<const std::vector<float>>>> made;
    const std::lock_guard lock(guard);
    for (const auto& [madeCutoff, kernel] : made) {
        if (madeCutoff == cutoff) {
            return kernel;
        }
    }
    made.emplace_back(cutoff, std::make_shared<const std::vector<float>>(makeKernel(cutoff)));
    return made.back().second;
}

int readFully(FrameSource& source, float* out, int frames, int channels) {
    int got = 0;
    while (got < frames) {
        const int n = source.read(out + std::size_t(got * channels), frames - got);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    return got;
}

} // namespace

Resampler::Resampler(int fromRate, int toRate, int channels)
    : m_channels(channels), m_copies(fromRate == toRate),
      m_step(double(fromRate) / double(toRate)) {
    if (!m_copies) {
        m_kernel = sharedKernel(kCutoff * std::min(1.0, double(toRate) / double(fromRate)));
        m_input.assign(std::size_t(kCapacity * channels), 0.0f);
    }
    reset();
}

void Resampler::reset() {
    if (m_copies) {
        return;
    }
    // Silence before the first frame, so the filter starts on it without a delay.
    m_held = kHalfTaps - 1;
    std::fill_n(m_input.begin(), m_held * m_channels, 0.0f);
    m_time = double(m_held);
    m_end = -1;
}

int Resampler::render(FrameSource& source, float* out, int frames) {
    if (m_copies) {
        return readFully(source, out, frames, m_channels);
    }
    int written = 0;
    while (written < frames) {
        if (m_end >= 0 && m_time >= double(m_end)) {
            break;
        }
        if (int(m_time) + kHalfTaps >= m_held) {
            refill(source);
            continue;
        }
        writeFrame(out + std::size_t(written * m_channels));
        m_time += m_step;
        ++written;
    }
    return written;
}

void Resampler::refill(FrameSource& source) {
    const int firstNeeded = int(m_time) - kHalfTaps + 1;
    const int kept = m_held - firstNeeded;
    std::memmove(m_input.data(), m_input.data() + std::size_t(firstNeeded * m_channels),
                 sizeof(float) * std::size_t(kept * m_channels));
    m_held = kept;
    m_time -= firstNeeded;
    if (m_end >= 0) {
        m_end -= firstNeeded;
    }
    float* free = m_input.data() + std::size_t(m_held * m_channels);
    const int room = kCapacity - m_held;
    const int got = m_end >= 0 ? 0 : readFully(source, free, room, m_channels);
    if (got < room) {
        if (m_end < 0) {
            m_end = m_held + got;
        }
        std::fill(free + std::size_t(got * m_channels), m_input.data() + m_input.size(), 0.0f);
    }
    m_held = kCapacity;
}

void Resampler::writeFrame(float* out) const {
    const int base = int(m_time);
    const double phase = (m_time - base) * kPhases;
    const int p = std::min(int(phase), kPhases - 1);
    const float along = float(phase - p);
    const float* below = m_kernel->data() + std::size_t(p * kTaps);
    const float* above = below + kTaps;
    const float* in = m_input.data() + std::size_t((base - kHalfTaps + 1) * m_channels);
    for (int c = 0; c < m_channels; ++c) {
        float sum = 0.0f;
        for (int j = 0; j < kTaps; ++j) {
            const float tap = below[j] + along * (above[j] - below[j]);
            sum += tap * in[j * m_channels + c];
        }
        out[c] = sum;
    }
}

} // namespace sky
