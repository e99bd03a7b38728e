#pragma once

#include "platform/key_value_store.h"

#include <map>

namespace sky {

// A store that lives as long as the process: for tests and headless runs without a data
// folder.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    bool apply(const KeyValueBatch& batch) override;

protected:
    std::optional<StoredValue> read(std::string_view key) const override;
    void write(std::string_view key, const StoredValue& value) override;

private:
    std::map<std::string, StoredValue, std::less<>> m_values;
};

} // namespace sky
