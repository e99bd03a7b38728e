/*
 * Limits requests with one token bucket per caller, refilled on demand from the time passed
 * instead of by a timer.
 */
#include "rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace skylorn::services {

namespace {

constexpr std::size_t kSweepAbove = 4096;

} // namespace

// With a burst below 1 a bucket could never hold the whole token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst)
    : m_perSecond(perSecond), m_burst(std::max(burst, 1.0)) {}

std::chrono::seconds RateLimiter::take(const std::string& caller, Clock::time_point now) {
    if (m_perSecond <= 0.0) {
        return std::chrono::seconds(0);
    }
    const std::lock_guard lock(m_mutex);
    if (m_buckets.size() > kSweepAbove) {
        forgetFullBuckets(now);
    }
    auto [it, fresh] = m_buckets.try_emplace(caller, Bucket{m_burst, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(m_burst, bucket.tokens + std::max(elapsed, 0.0) * m_perSecond);
        bucket.updated = now;
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return std::chrono::seconds(0);
    }
    // With 0.25 tokens at 0.5 per second, 0.75 / 0.5 = 1.5 s is returned as 2.
    const double wait = (1.0 - bucket.tokens) / m_perSecond;
    return std::chrono::seconds(std::max<std::int64_t>(1, std::int64_t(std::ceil(wait))));
}

void RateLimiter::forgetFullBuckets(Clock::time_point now) {
    // By then even an empty bucket is full again (20 tokens at 2 per second take 10 s), and a
    // forgotten caller starts full anyway.
    const auto fullAfter = std::chrono::duration<double>(m_burst / m_perSecond);
    std::erase_if(m_buckets,
                  [&](const auto& entry) { return now - entry.second.updated > fullAfter; });
}

} // namespace skylorn::services
