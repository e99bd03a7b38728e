#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace skylorn::services {

// A bucket of requests per caller that refills at a steady rate: a burst is taken, a flood
// is not. Callers long full are forgotten, so the table stays as small as the busy callers.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // `perSecond` 0 takes everything (an operator's load test).
    RateLimiter(double perSecond, double burst);

    // Zero when the request may go; else how long until it may, rounded up to a second.
    std::chrono::seconds take(const std::string& caller, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };

    void forgetFullBuckets(Clock::time_point now);

    const double m_perSecond;
    const double m_burst;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    Clock::time_point m_lastSweep{};
};

} // namespace skylorn::services
