#pragma once

#include "core/types.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sky {

// The keys of one JSON object of scene data, read with the place they came from so every
// problem is a content error saying where it is. Keys nobody asked for are errors too
// (finish()): a misspelt key would otherwise fall back to its default unnoticed.
class JsonFields {
public:
    using Json = nlohmann::json;

    JsonFields(const Json& object, std::string where); // content error unless an object

    const std::string& where() const { return m_where; }
    void setWhere(std::string where) { m_where = std::move(where); } // once a name is known
    [[noreturn]] void fail(std::string_view problem) const;

    const Json& json() const { return m_object; }
    bool has(std::string_view key) const { return m_object.contains(key); }
    const Json* raw(std::string_view key);
    std::optional<float> number(std::string_view key);
    std::optional<int> integer(std::string_view key);
    std::optional<bool> boolean(std::string_view key);
    std::optional<std::string> string(std::string_view key);
    std::optional<Vec2> vec2(std::string_view key);
    std::optional<Vec3> vec3(std::string_view key);
    std::optional<Color> colour(std::string_view key);               // [r, g, b] or [r, g, b, a]
    std::optional<std::vector<float>> numbers(std::string_view key); // any count
    std::optional<std::vector<std::string>> strings(std::string_view key);
    std::optional<JsonFields> object(std::string_view key);
    std::vector<JsonFields> objects(std::string_view key); // a list of objects, empty when absent

    template <class E>
    std::optional<E> choice(std::string_view key,
                            std::span<const std::pair<std::string_view, E>> names);
    template <class E, std::size_t N>
    std::optional<E> choice(std::string_view key,
                            const std::pair<std::string_view, E> (&names)[N]) {
        return choice(key, std::span<const std::pair<std::string_view, E>>(names));
    }

    // The same conversions for values found by raw(); `what` names the value in messages.
    float asNumber(const Json& value, std::string_view what) const;
    Vec2 asVec2(const Json& value, std::string_view what) const;
    Vec3 asVec3(const Json& value, std::string_view what) const;
    Color asColour(const Json& value, std::string_view what) const;

    void finish() const;

    // A number a float holds: finite and within its range, as 1e39 is not.
    static bool isFloat(const Json& value);

private:
    std::vector<float> asNumbers(const Json& value, std::size_t minCount, std::size_t maxCount,
                                 std::string_view what) const;

    const Json& m_object;
    std::string m_where;
    std::vector<std::string> m_asked; // present or not, for finish()
};

template <class E>
std::optional<E> JsonFields::choice(std::string_view key,
                                    std::span<const std::pair<std::string_view, E>> names) {
    const std::optional<std::string> name = string(key);
    if (!name) {
        return std::nullopt;
    }
    std::string known;
    for (const auto& [text, value] : names) {
        if (text == *name) {
            return value;
        }
        known += (known.empty() ? "" : ", ") + std::string(text);
    }
    fail("\"" + std::string(key) + "\" is \"" + *name + "\", not one of " + known);
}

} // namespace sky
