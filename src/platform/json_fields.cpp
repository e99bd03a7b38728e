/*
 * Reads typed fields out of a JSON object and reports problems with the place they occurred. An
 * absent key gives an empty result, while a present value of the wrong type, null included, goes
 * to fail. Each lookup passes through raw, which notes the key; finish then compares the object's
 * keys with those notes, so it must be called after the last field has been asked for.
 */
#include "platform/json_fields.h"

#include "core/log.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace sky {

JsonFields::JsonFields(const Json& object, std::string where)
    : m_object(object), m_where(std::move(where)) {
    if (!m_object.is_object()) {
        fail("must be a JSON object, not " + m_object.dump());
    }
}

// Callers go on to read the value as if it were valid, so they count on contentError not
// returning.
void JsonFields::fail(std::string_view problem) const {
    contentError(m_where + ": " + std::string(problem));
}

const JsonFields::Json* JsonFields::raw(std::string_view key) {
    // Noted even when the key is absent, so that finish can list optional keys among the known
    // ones.
    m_asked.emplace_back(key);
    const auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

std::optional<float> JsonFields::number(std::string_view key) {
    const Json* v = raw(key);
    return v ? std::optional(asNumber(*v, key)) : std::nullopt;
}

std::optional<int> JsonFields::integer(std::string_view key) {
    const Json* v = raw(key);
    if (!v) {
        return std::nullopt;
    }
    // Goes by how the number is stored, so 3.0 is refused although its value is whole.
    if (!v->is_number_integer()) {
        fail("\"" + std::string(key) + "\" must be a whole number, not " + v->dump());
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed 64-bit
    // number would turn into -1 and pass the range test.
    const bool fits = v->is_number_unsigned()
                          ? v->get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                          : v->get<std::int64_t>() >= INT_MIN && v->get<std::int64_t>() <= INT_MAX;
    if (!fits) {
        fail("\"" + std::string(key) + "\" must be a whole number from " + std::to_string(INT_MIN) +
             " to " + std::to_string(INT_MAX) + ", not " + v->dump());
    }
    return v->get<int>();
}

std::optional<bool> JsonFields::boolean(std::string_view key) {
    const Json* v = raw(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_boolean()) {
        fail("\"" + std::string(key) + "\" must be true or false, not " + v->dump());
    }
    return v->get<bool>();
}

std::optional<std::string> JsonFields::string(std::string_view key) {
    const Json* v = raw(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        fail("\"" + std::string(key) + "\" must be a string, not " + v->dump());
    }
    return v->get<std::string>();
}

std::optional<Vec2> JsonFields::vec2(std::string_view key) {
    const Json* v = raw(key);
    return v ? std::optional(asVec2(*v, key)) : std::nullopt;
}

std::optional<Vec3> JsonFields::vec3(std::string_view key) {
    const Json* v = raw(key);
    return v ? std::optional(asVec3(*v, key)) : std::nullopt;
}

std::optional<Color> JsonFields::colour(std::string_view key) {
    const Json* v = raw(key);
    return v ? std::optional(asColour(*v, key)) : std::nullopt;
}

std::optional<std::vector<float>> JsonFields::numbers(std::string_view key) {
    const Json* v = raw(key);
    if (!v) {
        return std::nullopt;
    }
    // The array test comes first because iterating a JSON object would visit its values. An empty
    // list passes and gives an empty vector.
    const bool allNumbers = v->is_array() && std::all_of(v->begin(), v->end(), isFloat);
    if (!allNumbers) {
        fail("\"" + std::string(key) + "\" must be a list of numbers, not " + v->dump());
    }
    return v->get<std::vector<float>>();
}

std::optional<std::vector<std::string>> JsonFields::strings(std::string_view key) {
    const Json* v = raw(key);
    if (!v) {
        return std::nullopt;
    }
    const bool allStrings = v->is_array() && std::all_of(v->begin(), v->end(), [](const Json& s) {
                                return s.is_string();
                            });
    if (!allStrings) {
        fail("\"" + std::string(key) + "\" must be a list of strings, not " + v->dump());
    }
    return v->get<std::vector<std::string>>();
}

std::optional<JsonFields> JsonFields::object(std::string_view key) {
    const Json* v = raw(key);
    if (!v) {
        return std::nullopt;
    }
    // The constructor refuses a value that is not an object. The child notes its own keys, so the
    // parent's finish does not look inside it; call finish on the child as well.
    return JsonFields(*v, m_where + ", " + std::string(key));
}

std::vector<JsonFields> JsonFields::objects(std::string_view key) {
    std::vector<JsonFields> out;
    // An absent key and an empty list both give an empty result, so a caller cannot tell them
    // apart.
    const Json* v = raw(key);
    if (!v) {
        return out;
    }
    if (!v->is_array()) {
        fail("\"" + std::string(key) + "\" must be a list of objects");
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        // The index goes into the place name: for a parent called "level", the third entry of
        // "doors" reports as "level, doors[2]".
        out.emplace_back((*v)[i],
                         m_where + ", " + std::string(key) + "[" + std::to_string(i) + "]");
    }
    return out;
}

float JsonFields::asNumber(const Json& value, std::string_view what) const {
    if (!isFloat(value)) {
        fail("\"" + std::string(what) + "\" must be a number, not " + value.dump());
    }
    return value.get<float>();
}

// Accepts from minCount to maxCount numbers. The message names just the two ends, which is exact
// for equal counts or neighbours such as 3 and 4.
std::vector<float> JsonFields::asNumbers(const Json& value, std::size_t minCount,
                                         std::size_t maxCount, std::string_view what) const {
    const bool fits = value.is_array() && value.size() >= minCount && value.size() <= maxCount &&
                      std::all_of(value.begin(), value.end(), isFloat);
    if (!fits) {
        const std::string count =
            minCount == maxCount ? std::to_string(minCount)
                                 : std::to_string(minCount) + " or " + std::to_string(maxCount);
        fail("\"" + std::string(what) + "\" must be a list of " + count + " numbers, not " +
             value.dump());
    }
    return value.get<std::vector<float>>();
}

Vec2 JsonFields::asVec2(const Json& value, std::string_view what) const {
    // The count is checked in asNumbers, which is what makes the fixed indexes here valid.
    const std::vector<float> n = asNumbers(value, 2, 2, what);
    return Vec2(n[0], n[1]);
}

Vec3 JsonFields::asVec3(const Json& value, std::string_view what) const {
    const std::vector<float> n = asNumbers(value, 3, 3, what);
    return Vec3(n[0], n[1], n[2]);
}

Color JsonFields::asColour(const Json& value, std::string_view what) const {
    const std::vector<float> n = asNumbers(value, 3, 4, what);
    // Three numbers mean an opaque colour: [1, 0, 0] gives alpha 1. Components are not limited to
    // 0 to 1 here.
    return Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

bool JsonFields::isFloat(const Json& value) {
    // Compared as a double, before any narrowing, so 1e39 is refused instead of overflowing a
    // float. Whole numbers count as numbers too.
    return value.is_number() && std::abs(value.get<double>()) <= double(FLT_MAX);
}

void JsonFields::finish() const {
    for (const auto& [key, value] : m_object.items()) {
        // Having asked for "x" and "y", an object that also holds "z" fails with: unknown key "z"
        // (known: x, y). This catches misspelt optional keys, which would otherwise look merely
        // absent.
        if (std::find(m_asked.begin(), m_asked.end(), key) == m_asked.end()) {
            std::string known;
            for (const std::string& asked : m_asked) {
                known += (known.empty() ? "" : ", ") + asked;
            }
            fail("unknown key \"" + key + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
        }
    }
}

} // namespace sky
