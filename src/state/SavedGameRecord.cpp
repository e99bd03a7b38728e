/*
 * Converts progress between DataHolder, a fixed record of numbers and its text form, and merges
 * two such records. Going out, FromMemory feeds ToText; coming in, Parse checks the bytes,
 * MergeWith combines the result with the local record and ToMemory installs it. Position alone
 * says what a number means, so a changed order would misread texts already written.
 */
#include "state/SavedGameRecord.h"

#include "state/DataHolder.h"

#include <charconv>
#include <string_view>

namespace skylorn {

namespace {

using Getter = int (*)();
using Setter = void (*)(int);
// The element type picks the reading overload here and the writing one below; both tables must
// keep the same order.
constexpr Getter kBestGetters[] = {DataHolder::NormalScore1, DataHolder::NormalScore2,
                                   DataHolder::NormalScore3, DataHolder::DailyScore1,
                                   DataHolder::DailyScore2,  DataHolder::DailyScore3};
constexpr Setter kBestSetters[] = {DataHolder::NormalScore1, DataHolder::NormalScore2,
                                   DataHolder::NormalScore3, DataHolder::DailyScore1,
                                   DataHolder::DailyScore2,  DataHolder::DailyScore3};

// Length of the UTF-8 sequence starting at bytes[i], or 0 when it is not a well-formed one.
std::size_t SequenceLength(std::span<const std::uint8_t> bytes, std::size_t i) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    std::uint32_t low = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, low = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop below reads the following bytes.
    if (i + length > bytes.size()) {
        return 0;
    }
    // The mask strips the length bits from the lead byte: for C3 A9 it is 0x1F, leaving 3, and the
    // next byte's low six bits turn that into 0xE9.
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((bytes[i + k] & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (bytes[i + k] & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // A code below low was spelled with more bytes than it needs, as in E0 80 80; surrogates and
    // codes past 0x10FFFF are rejected too.
    return code < low || code > 0x10FFFF || surrogate ? 0 : length;
}

bool ValidUtf8(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<int> PlainNumber(std::string_view piece) {
    int value = 0;
    const char* end = piece.data() + piece.size();
    if (piece.empty() || piece.front() < '0' || piece.front() > '9') {
        return std::nullopt; // from_chars would take a sign
    }
    const auto [stop, error] = std::from_chars(piece.data(), end, value);
    // A stop short of end means trailing characters, as in "12a"; a number too large for int sets
    // error.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

SavedGameRecord::Record SavedGameRecord::FromMemory() {
    Record record{};
    for (std::size_t i = 0; i < kFirstStatistic; ++i) {
        record[i] = kBestGetters[i]();
    }
    for (std::size_t i = 0; i < DataHolder::op_Statistics.size(); ++i) {
        // Six scores and eleven statistics fill the 17 slots exactly, so a longer op_Statistics
        // needs a larger kSize.
        record[kFirstStatistic + i] = DataHolder::op_Statistics[i];
    }
    return record;
}

void SavedGameRecord::ToMemory(const Record& record) {
    for (std::size_t i = 0; i < kFirstStatistic; ++i) {
        kBestSetters[i](record[i]);
    }
    for (std::size_t i = 0; i < DataHolder::op_Statistics.size(); ++i) {
        DataHolder::op_Statistics[i] = record[kFirstStatistic + i];
    }
}

std::string SavedGameRecord::ToText(const Record& record) {
    std::string text;
    for (const int value : record) {
        // Never "--5": a negative value, which no counter should hold, is written as 0.
        text += '-';
        text += std::to_string(value < 0 ? 0 : value);
    }
    return text;
}

std::optional<SavedGameRecord::Record> SavedGameRecord::Parse(std::span<const std::uint8_t> bytes) {
    if (!ValidUtf8(bytes)) {
        return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with('-')) {
        text.remove_prefix(1);
    }
    Record record{};
    bool piecesLeft = true;
    for (std::size_t i = 0; i < kSize; ++i) {
        if (!piecesLeft) {
            return std::nullopt;
        }
        const std::size_t cut = text.find('-');
        // Two dashes in a row, or empty input, give an empty piece, which PlainNumber refuses.
        const std::optional<int> value = PlainNumber(text.substr(0, cut));
        if (!value) {
            return std::nullopt;
        }
        record[i] = *value;
        // Without another dash the number just read was the last one; if slots remain, the next
        // pass rejects the text.
        piecesLeft = cut != std::string_view::npos;
        text = piecesLeft ? text.substr(cut + 1) : std::string_view();
    }
    return record;
}

SavedGameRecord::Merge SavedGameRecord::MergeWith(const Record& local, const Record& cloud) {
    Merge merge;
    for (std::size_t i = 0; i < kSize; ++i) {
        // Counts are not added: 30 here and 50 in the cloud merge to 50, so merging again changes
        // nothing. A tie leaves deviceNewer alone.
        merge.merged[i] = local[i] > cloud[i] ? local[i] : cloud[i];
        merge.deviceNewer = merge.deviceNewer || local[i] > cloud[i];
    }
    return merge;
}

} // namespace skylorn
