#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

// One stored value; its type is the type it was written with.
using StoredValue = std::variant<int, float, std::string>;

// Writes and deletions that reach the store together or not at all (KeyValueStore::apply).
class KeyValueBatch {
public:
    struct Change {
        std::string key;
        std::optional<StoredValue> value; // none: delete the key
    };

    void setInt(std::string_view key, int value) { add(key, StoredValue{value}); }
    void setFloat(std::string_view key, float value) { add(key, StoredValue{value}); }
    void setString(std::string_view key, std::string_view value) {
        add(key, StoredValue{std::string(value)});
    }
    void set(std::string_view key, StoredValue value) { add(key, std::move(value)); }
    void deleteKey(std::string_view key) { add(key, std::nullopt); }

    std::span<const Change> changes() const { return m_changes; }
    bool empty() const { return m_changes.empty(); }

private:
    void add(std::string_view key, std::optional<StoredValue> value) {
        m_changes.push_back({std::string(key), std::move(value)});
    }

    std::vector<Change> m_changes;
};

} // namespace sky
