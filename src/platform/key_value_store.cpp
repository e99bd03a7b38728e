/*
 * Builds the typed getters on the backend's read, fetching the value once per call and checking
 * the type it was stored with before using it.
 */
#include "platform/key_value_store.h"

namespace sky {

int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    const std::optional<StoredValue> value = read(key);
    if (value && std::holds_alternative<int>(*value)) {
        return std::get<int>(*value);
    }
    return defaultValue;
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) const {
    const std::optional<StoredValue> value = read(key);
    if (!value) {
        return defaultValue;
    }
    if (const float* f = std::get_if<float>(&*value)) {
        return *f;
    }
    // A stored integer 3 reads as 3.0f, while a stored string "3" falls through to the default.
    if (const int* i = std::get_if<int>(&*value)) {
        return float(*i);
    }
    return defaultValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::optional<StoredValue> value = read(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        // The value is a local copy, left non-const so that its string can be moved out.
        return std::get<std::string>(std::move(*value));
    }
    return std::string(defaultValue);
}

} // namespace sky
