/*
 * Hashes a text of date, stage and part into the daily seed, and gives the random source that seed
 * or fresh bits, depending on the mode DataHolder holds at the call.
 */
#include "state/RoundSeed.h"

#include "engine/scene/random.h"
#include "state/DataHolder.h"

#include <cstdio>

namespace skylorn {

namespace {

std::uint64_t Mixed(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

} // namespace

std::uint64_t RoundSeed::ForDay(sky::LocalDate day, int stage, Part part) {
    // An ordinary text takes 25 characters (10 of date, 8 of stage, 7 of part), and snprintf would
    // cut a longer one.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d stage %d part %d", day.year, day.month,
                  day.day, stage, int(part));
    std::uint64_t h = 0xcbf29ce484222325ull; // FNV-1a, then mixed
    for (const char* c = text; *c != '\0'; ++c) {
        h = (h ^ std::uint8_t(*c)) * 0x100000001b3ull;
    }
    return Mixed(h);
}

void RoundSeed::Apply(const sky::AppDisplay& display, Part part) {
    const bool daily = DataHolder::GameMode() == 1;
    sky::Random::seed(daily ? ForDay(display.localDate(), DataHolder::GameStage(), part)
                            : sky::Random::bits());
}

} // namespace skylorn
