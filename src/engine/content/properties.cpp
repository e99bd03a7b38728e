/*
 * Keeps settings as a flat list of keys and values and hands them out by type. Each getter looks
 * the key up with find(), returns the fallback or an empty list when it is missing, and otherwise
 * takes the value only if the variant holds a fitting kind; wrongKind() ends the call with a
 * content error. Lookups are linear scans, and allowOnly() checks names without looking at the
 * values.
 */
#include "engine/content/properties.h"

#include "core/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky {

void Properties::set(std::string key, Value value) {
    // A repeated key replaces the value in place, so keys stay unique, find() can stop at its
    // first match, and keys() gives the order in which they were first set.
    for (Entry& e : m_entries) {
        if (e.key == key) {
            e.value = std::move(value);
            return;
        }
    }
    m_entries.push_back(Entry{std::move(key), std::move(value)});
}

std::vector<std::string> Properties::keys() const {
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        out.push_back(e.key);
    }
    return out;
}

void Properties::allowOnly(std::initializer_list<std::string_view> known) const {
    for (const Entry& e : m_entries) {
        if (std::find(known.begin(), known.end(), e.key) == known.end()) {
            contentError(m_where + ": unknown setting \"" + e.key + "\"");
        }
    }
}

const Properties::Value* Properties::find(std::string_view key) const {
    for (const Entry& e : m_entries) {
        if (e.key == key) {
            return &e.value;
        }
    }
    return nullptr;
}

void Properties::wrongKind(std::string_view key, const char* expected) const {
    contentError(m_where + ": \"" + std::string(key) + "\" must be " + expected);
}

bool Properties::getBool(std::string_view key, bool fallback) const {
    const Value* v = find(key);
    if (!v) {
        return fallback;
    }
    if (const bool* b = std::get_if<bool>(v)) {
        return *b;
    }
    wrongKind(key, "true or false");
}

int Properties::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    if (!v) {
        return fallback;
    }
    const double* d = std::get_if<double>(v);
    // Numbers are held as doubles, so 3.0 counts as whole while 2.5 fails, its floor being 2. The
    // magnitude test refuses 3e9 before the cast, which is undefined for a value int cannot hold;
    // NaN fails the floor test because it never equals itself.
    if (!d || std::floor(*d) != *d || std::abs(*d) > std::numeric_limits<int>::max()) {
        wrongKind(key, "a whole number");
    }
    return int(*d);
}

float Properties::getFloat(std::string_view key, float fallback) const {
    const Value* v = find(key);
    if (!v) {
        return fallback;
    }
    if (const double* d = std::get_if<double>(v)) {
        return float(*d);
    }
    wrongKind(key, "a number");
}

std::string Properties::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = find(key);
    if (!v) {
        return std::string(fallback);
    }
    if (const std::string* s = std::get_if<std::string>(v)) {
        return *s;
    }
    wrongKind(key, "a string");
}

const std::vector<double>& Properties::numbers(std::string_view key, const Value& value,
                                               std::size_t minCount, std::size_t maxCount,
                                               const char* what) const {
    // The reference points into the stored entry, so the callers copy the elements out at once.
    // Both bounds are inclusive, which makes n[0] to n[2] valid after a call with a minimum of 3.
    const auto* list = std::get_if<std::vector<double>>(&value);
    if (!list || list->size() < minCount || list->size() > maxCount) {
        wrongKind(key, what);
    }
    return *list;
}

Vec3 Properties::getVec3(std::string_view key, Vec3 fallback) const {
    const Value* v = find(key);
    if (!v) {
        return fallback;
    }
    const std::vector<double>& n = numbers(key, *v, 3, 3, "a list of 3 numbers");
    return Vec3(float(n[0]), float(n[1]), float(n[2]));
}

Color Properties::getColour(std::string_view key, Color fallback) const {
    const Value* v = find(key);
    if (!v) {
        return fallback;
    }
    const std::vector<double>& n = numbers(key, *v, 3, 4, "a colour of 3 or 4 numbers");
    return Color{float(n[0]), float(n[1]), float(n[2]), n.size() == 4 ? float(n[3]) : 1.0f};
}

std::vector<std::string> Properties::getStrings(std::string_view key) const {
    const Value* v = find(key);
    if (!v) {
        return {};
    }
    if (const auto* list = std::get_if<std::vector<std::string>>(v)) {
        return *list;
    }
    // An empty JSON list reads as numbers as well as strings.
    if (const auto* list = std::get_if<std::vector<double>>(v); list && list->empty()) {
        return {};
    }
    // A lone string and a list such as [1, 2] both end here; a string is not taken as a list of
    // one.
    wrongKind(key, "a list of strings");
}

} // namespace sky
