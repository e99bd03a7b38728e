#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace skylorn {

// The progress a cloud copy carries: the six best scores (normal stages 0..2, then daily)
// and the eleven lifetime statistics, in that order, written as "-v0-v1-...-v16".
class SavedGameRecord {
public:
    SavedGameRecord() = delete;

    static constexpr std::size_t kSize = 17;
    static constexpr std::size_t kFirstStatistic = 6;
    using Record = std::array<int, kSize>;

    struct Merge {
        Record merged{};          // the higher of each position
        bool deviceNewer = false; // some position was higher here than in the cloud
    };

    static Record FromMemory();
    // Puts a record's best scores and statistics into DataHolder.
    static void ToMemory(const Record& record);
    static std::string ToText(const Record& record);
    // The record the bytes spell; nothing when they are not valid UTF-8 or hold fewer than 17
    // plain decimal numbers that fit an int. Numbers past the 17th are ignored.
    static std::optional<Record> Parse(std::span<const std::uint8_t> bytes);
    static Merge MergeWith(const Record& local, const Record& cloud);
};

} // namespace skylorn
