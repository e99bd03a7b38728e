/*
 * Keeps key-value pairs in an ordered map in memory, where a batch is applied change by change
 * through the same write and delete paths as single calls.
 */
#include "platform/headless/memory_key_value_store.h"

namespace sky {

bool MemoryKeyValueStore::hasKey(std::string_view key) const {
    return m_values.contains(key);
}

void MemoryKeyValueStore::deleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
    }
}

void MemoryKeyValueStore::deleteAll() {
    m_values.clear();
}

bool MemoryKeyValueStore::apply(const KeyValueBatch& batch) {
    // Changes run in batch order, so the last one for a key wins; a change without a value deletes
    // its key, and deleting an absent key does nothing.
    for (const KeyValueBatch::Change& change : batch.changes()) {
        if (change.value) {
            write(change.key, *change.value);
        } else {
            deleteKey(change.key);
        }
    }
    return true;
}

std::optional<StoredValue> MemoryKeyValueStore::read(std::string_view key) const {
    if (auto it = m_values.find(key); it != m_values.end()) {
        return it->second;
    }
    return std::nullopt;
}

void MemoryKeyValueStore::write(std::string_view key, const StoredValue& value) {
    // Looking up by view first means a key string is built only for a new key.
    if (auto it = m_values.find(key); it != m_values.end()) {
        it->second = value;
        return;
    }
    m_values.emplace(std::string(key), value);
}

} // namespace sky
