#pragma once

#include "platform/key_value_store.h"

#include <map>
#include <string>

namespace sky {

// A store that lives as long as the process: for tests and headless runs without a data
// folder, and for runs whose real store cannot be had (then with the reason why).
class MemoryKeyValueStore : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;
    explicit MemoryKeyValueStore(std::string unsavedReason)
        : m_unsavedReason(std::move(unsavedReason)) {}

    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    bool apply(const KeyValueBatch& batch) override;
    std::string_view unsavedReason() const override { return m_unsavedReason; }

protected:
    std::optional<StoredValue> read(std::string_view key) const override;
    void write(std::string_view key, const StoredValue& value) override;

private:
    std::map<std::string, StoredValue, std::less<>> m_values;
    std::string m_unsavedReason;
};

} // namespace sky
