#pragma once

#include "platform/key_value_batch.h"

#include <optional>
#include <string>
#include <string_view>

namespace sky {

// The persistent store of integers, floats and strings by key. A read of a missing key, or
// of a key written with another type, returns the default; only an integer read as a float
// converts, since that loses nothing a player would notice.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    // The value as it is stored, whatever its type; none for a missing key, and for a key
    // holding nothing this store reads (hasKey tells those apart).
    std::optional<StoredValue> stored(std::string_view key) const { return read(key); }

    void setInt(std::string_view key, int value) { write(key, StoredValue{value}); }
    void setFloat(std::string_view key, float value) { write(key, StoredValue{value}); }
    void setString(std::string_view key, std::string_view value) {
        write(key, StoredValue{std::string(value)});
    }

    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Every change of the batch, in order, in one transaction: a crash or a failure leaves
    // the store as it was before. False (with a warning) when nothing was changed.
    virtual bool apply(const KeyValueBatch& batch) = 0;

    // Empty while what is set outlasts this run, or when the run asked for a store in
    // memory; otherwise why it will not, in one line that names the file or folder.
    virtual std::string_view unsavedReason() const { return {}; }

protected:
    virtual std::optional<StoredValue> read(std::string_view key) const = 0;
    virtual void write(std::string_view key, const StoredValue& value) = 0;
};

} // namespace sky
