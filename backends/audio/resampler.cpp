#include "audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <numeric>

namespace sky {

namespace {

// 64 taps of a Kaiser-windowed sinc: at 32 kHz to 44.1 kHz the images lie more than 70 dB
// down, and the pass band stays flat to about 13.5 kHz.
constexpr int kHalfTaps = 32;
constexpr int kTaps = 2 * kHalfTaps;
constexpr double kKaiserBeta = 7.0;
constexpr double kCutoff = 0.93; // of the lower of the two Nyquist rates
// Rates whose ratio needs more phases than this are brought to the nearest ratio that does
// not, a pitch error below a fiftieth of a cent.
constexpr int kMaxPhases = 4096;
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

} // namespace

struct Resampler::Kernel {
    int phases = 1; // output frames per `step` input frames
    int step = 1;
    std::vector<float> taps; // phases × kTaps; each phase sums to 1, so a level passes unchanged

    Kernel(int fromRate, int toRate) {
        const int common = std::gcd(fromRate, toRate);
        phases = toRate / common;
        step = fromRate / common;
        if (phases > kMaxPhases) {
            step = int(std::lround(double(step) * kMaxPhases / phases));
            phases = kMaxPhases;
        }
        const double cutoff = kCutoff * std::min(1.0, double(toRate) / double(fromRate));
        taps.resize(std::size_t(phases * kTaps));
        for (int p = 0; p < phases; ++p) {
            const double fraction = double(p) / phases;
            double row[kTaps];
            double sum = 0.0;
            for (int j = 0; j < kTaps; ++j) {
                row[j] = windowedSinc(double(j - kHalfTaps + 1) - fraction, cutoff);
                sum += row[j];
            }
            for (int j = 0; j < kTaps; ++j) {
                taps[std::size_t(p * kTaps + j)] = float(row[j] / sum);
            }
        }
    }
};

namespace {

// A process sees one or two pairs of rates; their filters are made once and shared.
std::shared_ptr<const Resampler::Kernel> sharedKernel(int fromRate, int toRate) {
    struct Made {
        int from;
        int to;
        std::shared_ptr<const Resampler::Kernel> kernel;
    };
    static std::mutex guard;
    static std::vector<Made> made;
    const std::lock_guard lock(guard);
    for (const Made& m : made) {
        if (m.from == fromRate && m.to == toRate) {
            return m.kernel;
        }
    }
    made.push_back(Made{fromRate, toRate, std::make_shared<Resampler::Kernel>(fromRate, toRate)});
    return made.back().kernel;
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

// Four running sums rather than one, so the additions need not wait for each other.
float dot(const float* taps, const float* in, int stride) {
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int j = 0; j < kTaps; j += 4) {
        sums[0] += taps[j] * in[j * stride];
        sums[1] += taps[j + 1] * in[(j + 1) * stride];
        sums[2] += taps[j + 2] * in[(j + 2) * stride];
        sums[3] += taps[j + 3] * in[(j + 3) * stride];
    }
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

} // namespace

Resampler::Resampler(int fromRate, int toRate, int channels)
    : m_channels(channels), m_copies(fromRate == toRate) {
    if (!m_copies) {
        m_kernel = sharedKernel(fromRate, toRate);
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
    m_at = m_held;
    m_phase = 0;
    m_end = -1;
}

int Resampler::render(FrameSource& source, float* out, int frames) {
    if (m_copies) {
        return readFully(source, out, frames, m_channels);
    }
    int written = 0;
    while (written < frames) {
        if (m_end >= 0 && m_at >= m_end) {
            break;
        }
        if (m_at + kHalfTaps >= m_held) {
            refill(source);
            continue;
        }
        writeFrame(out + std::size_t(written * m_channels));
        m_phase += m_kernel->step;
        m_at += m_phase / m_kernel->phases;
        m_phase %= m_kernel->phases;
        ++written;
    }
    return written;
}

void Resampler::refill(FrameSource& source) {
    const int firstNeeded = m_at - kHalfTaps + 1;
    const int kept = m_held - firstNeeded;
    std::memmove(m_input.data(), m_input.data() + std::size_t(firstNeeded * m_channels),
                 sizeof(float) * std::size_t(kept * m_channels));
    m_held = kept;
    m_at -= firstNeeded;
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
    const float* taps = m_kernel->taps.data() + std::size_t(m_phase * kTaps);
    const float* in = m_input.data() + std::size_t((m_at - kHalfTaps + 1) * m_channels);
    for (int c = 0; c < m_channels; ++c) {
        out[c] = dot(taps, in + c, m_channels);
    }
}

} // namespace sky
