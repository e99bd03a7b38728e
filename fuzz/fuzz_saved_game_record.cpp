// A cloud copy of the progress is outside input: any bytes parse to a record or to nothing,
// and a record that parses writes out as text that parses back to itself.
#include "state/SavedGameRecord.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using skylorn::SavedGameRecord;
    const auto record = SavedGameRecord::Parse(std::span(data, size));
    if (!record) {
        return 0;
    }
    const std::string text = SavedGameRecord::ToText(*record);
    const auto again = SavedGameRecord::Parse(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!again || *again != *record) {
        std::abort();
    }
    const SavedGameRecord::Merge merge = SavedGameRecord::MergeWith(*record, *again);
    if (merge.deviceNewer || merge.merged != *record) {
        std::abort();
    }
    return 0;
}
