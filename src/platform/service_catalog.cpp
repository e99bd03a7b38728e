/*
 * Loads the leaderboards, achievements and screen texts from one JSON file and answers lookups in
 * them. load() runs every part through Reader, which stops at the first problem with a content
 * error, so a catalog that comes out of it has unique names and ids per list and a text for each
 * supported language. The lookups lean on that and do not check again. An unknown id gives null,
 * while an unknown name or screen key is a content error. References and pointers handed out refer
 * to the catalog's own storage and must not outlive it.
 */
#include "platform/service_catalog.h"

#include "core/log.h"
#include "platform/content_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace sky {

namespace {

using Json = nlohmann::json;
using Texts = std::map<std::string, std::string, std::less<>>;

// Every problem names the file and the place in it.
class Reader {
public:
    explicit Reader(const std::filesystem::path& file) : m_file(file.string()) {}

    // Does not return, so callers may use what they have just checked without an else branch.
    [[noreturn]] void fail(const std::string& where, std::string_view problem) const {
        contentError("services file \"" + m_file + "\": " + where + " " + std::string(problem));
    }

    // Only the keys listed may appear: a misspelt one would be ignored unnoticed.
    void onlyKeys(const Json& object, std::initializer_list<std::string_view> keys,
                  const std::string& where) const {
        // Has to come before the loop, as a list or a plain value has no keys to compare. Keys
        // that are allowed but absent pass here; the readers below decide which are required.
        if (!object.is_object()) {
            fail(where, "is not an object");
        }
        for (const auto& [key, value] : object.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                fail(where, "has an unknown key \"" + key + "\"");
            }
        }
    }

    // Missing, of another type and empty are all the same failure, so a returned text is never
    // empty.
    std::string text(const Json& object, std::string_view key, const std::string& where) const {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
            fail(where, "needs a text \"" + std::string(key) + "\"");
        }
        return it->get<std::string>();
    }

    // onlyKeys turns away languages outside the list, and text() then demands one for each of
    // kLanguages. A language added to kLanguages must be added to the list here too, or files that
    // carry it are refused.
    Texts texts(const Json& entry, std::string_view key, const std::string& where) const {
        const auto it = entry.find(key);
        if (it == entry.end()) {
            fail(where, "has no \"" + std::string(key) + "\"");
        }
        const std::string inner = where + " " + std::string(key);
        onlyKeys(*it, {"ENG", "POR-BRA", "ESP", "FRA", "ITA"}, inner);
        Texts texts;
        for (const std::string_view language : ServiceCatalog::kLanguages) {
            texts.emplace(language, text(*it, language, inner));
        }
        return texts;
    }

    // An absent list is allowed and gives no entries, but one that is present must be an array.
    // `described` decides whether a description is required or is an unknown key.
    std::vector<ServiceCatalog::Entry> entries(const Json& root, std::string_view key,
                                               bool described) const {
        std::vector<ServiceCatalog::Entry> entries;
        const auto list = root.find(key);
        if (list == root.end()) {
            return entries;
        }
        if (!list->is_array()) {
            fail(std::string(key), "is not a list");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            // Gives places such as achievements[2]; once the name is known it is appended, so
            // later messages also show which entry is meant.
            std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            if (described) {
                onlyKeys(item, {"name", "id", "title", "description"}, where);
            } else {
                onlyKeys(item, {"name", "id", "title"}, where);
            }
            ServiceCatalog::Entry entry;
            entry.name = text(item, "name", where);
            entry.id = text(item, "id", where);
            where += " (" + entry.name + ")";
            // Compares with the entries read so far, within this list only: a leaderboard and an
            // achievement may share a name. Unique names and ids make the first match in byId and
            // idOf the only one.
            for (const ServiceCatalog::Entry& other : entries) {
                if (other.name == entry.name || other.id == entry.id) {
                    fail(where, "repeats a name or an id");
                }
            }
            entry.titles = texts(item, "title", where);
            if (described) {
                entry.descriptions = texts(item, "description", where);
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

private:
    std::string m_file;
};

// The result points into the vector, so it holds only as long as that vector is neither changed
// nor destroyed.
const ServiceCatalog::Entry* byId(const std::vector<ServiceCatalog::Entry>& entries,
                                  std::string_view id) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const ServiceCatalog::Entry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

// Unlike byId this has no "not found" result: a name the file lacks ends in a content error that
// names it. `file` serves that message only.
const std::string& idOf(const std::vector<ServiceCatalog::Entry>& entries, std::string_view name,
                        const std::filesystem::path& file) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const ServiceCatalog::Entry& e) { return e.name == name; });
    if (it == entries.end()) {
        contentError("services file \"" + file.string() + "\" has no \"" + std::string(name) +
                     "\"");
    }
    return it->id;
}

} // namespace

ServiceCatalog ServiceCatalog::load(const std::filesystem::path& file) {
    const Json json = readContentJson(file, "services file");
    const Reader reader(file);
    // Checks that the root is an object, which the searches by key below rely on.
    reader.onlyKeys(json, {"leaderboards", "achievements", "screen"}, "the file");
    ServiceCatalog catalog;
    catalog.m_file = file;
    catalog.m_leaderboards = reader.entries(json, "leaderboards", false);
    catalog.m_achievements = reader.entries(json, "achievements", true);
    const auto screen = json.find("screen");
    if (screen == json.end()) {
        reader.fail("the file", "has no \"screen\" texts");
    }
    // Each key must be there in full, and texts() fails on the first that is not.
    for (const std::string_view key : kScreenTexts) {
        catalog.m_screenTexts.emplace(key, reader.texts(*screen, key, "screen"));
    }
    // Every expected key has been found by now, so a different count can only mean extra ones:
    // with 12 expected and 13 present, one is unknown.
    if (screen->size() != kScreenTexts.size()) {
        reader.fail("screen", "has texts nobody shows");
    }
    return catalog;
}

const ServiceCatalog::Entry* ServiceCatalog::leaderboard(std::string_view id) const {
    return byId(m_leaderboards, id);
}

const ServiceCatalog::Entry* ServiceCatalog::achievement(std::string_view id) const {
    return byId(m_achievements, id);
}

const std::string& ServiceCatalog::leaderboardId(std::string_view name) const {
    return idOf(m_leaderboards, name, m_file);
}

const std::string& ServiceCatalog::achievementId(std::string_view name) const {
    return idOf(m_achievements, name, m_file);
}

// The key must exist, but the language need not: an unsupported one falls back in text().
const std::string& ServiceCatalog::screenText(std::string_view key,
                                              std::string_view language) const {
    const auto it = m_screenTexts.find(key);
    if (it == m_screenTexts.end()) {
        contentError("services file \"" + m_file.string() + "\" has no screen text \"" +
                     std::string(key) + "\"");
    }
    return text(it->second, language);
}

const std::string& ServiceCatalog::text(const Texts& texts, std::string_view language) {
    if (const auto it = texts.find(language); it != texts.end()) {
        return it->second;
    }
    // The first of kLanguages is the fallback. at() finds it because Reader::texts() refuses any
    // entry that lacks one of them.
    return texts.at(std::string(kLanguages[0]));
}

std::filesystem::path serviceCatalogFile(const std::filesystem::path& assetDir) {
    return assetDir / "services" / "game_services.json";
}

// Fills only the labels the given kind uses and leaves the others at their defaults, so None gives
// an untouched set. The caller's `text` turns a key into words, which leaves the choice of
// language to the caller; inside this function it hides the static text().
ServiceScreen::Labels
ServiceCatalog::ScreenLabels(ServiceScreen::Kind kind,
                             const std::function<std::string(std::string_view)>& text) {
    ServiceScreen::Labels labels;
    switch (kind) {
    case ServiceScreen::Kind::SignIn:
        labels.heading = text("services");
        labels.prompt = text("signInAs");
        labels.accept = text("signIn");
        labels.dismiss = text("cancel");
        break;
    case ServiceScreen::Kind::Leaderboards:
        labels.heading = text("leaderboards");
        labels.dismiss = text("close");
        labels.best = text("best");
        labels.today = text("today");
        labels.noScores = text("noScores");
        break;
    case ServiceScreen::Kind::Achievements:
        labels.heading = text("achievements");
        labels.dismiss = text("close");
        break;
    case ServiceScreen::Kind::None:
        break;
    }
    return labels;
}

} // namespace sky
