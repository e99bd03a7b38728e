#pragma once

#include "core/types.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky {

// The settings of one component as scene data gives them: booleans, numbers, strings and
// lists of numbers or strings by key. The getters return the fallback for a missing key; a
// key of the wrong kind is a content error naming the key and where it was written, so a
// typo in a data file never turns silently into a default of another type.
class Properties {
public:
    using Value =
        std::variant<bool, double, std::string, std::vector<double>, std::vector<std::string>>;

    // `where` names the source in messages, such as "template file \"x.json\", object
    // \"bot/joint_base\", component \"bulletCollider\"".
    explicit Properties(std::string where = {}) : m_where(std::move(where)) {}

    void set(std::string key, Value value);
    bool has(std::string_view key) const { return find(key) != nullptr; }
    std::vector<std::string> keys() const;
    const std::string& where() const { return m_where; }
    // A content error for any key not in `known`, so a misspelt setting never falls back to
    // its default without a word.
    void allowOnly(std::initializer_list<std::string_view> known) const;

    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const; // a fraction is an error
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    Vec3 getVec3(std::string_view key, Vec3 fallback = Vec3(0.0f)) const;
    Color getColour(std::string_view key, Color fallback = {}) const; // [r, g, b] or [r, g, b, a]
    std::vector<std::string> getStrings(std::string_view key) const;  // empty when missing

private:
    struct Entry {
        std::string key;
        Value value;
    };

    const Value* find(std::string_view key) const;
    const std::vector<double>& numbers(std::string_view key, const Value& value,
                                       std::size_t minCount, std::size_t maxCount,
                                       const char* what) const;
    [[noreturn]] void wrongKind(std::string_view key, const char* expected) const;

    std::string m_where;
    std::vector<Entry> m_entries;
};

} // namespace sky
