#include "platform/service_catalog.h"

#include "engine/json_fields.h"
#include "engine/log.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace sky {

namespace {

using Json = nlohmann::json;
using Texts = std::map<std::string, std::string, std::less<>>;

Texts readTexts(JsonFields& fields, std::string_view key) {
    std::optional<JsonFields> object = fields.object(key);
    if (!object) {
        fields.fail("has no \"" + std::string(key) + "\"");
    }
    Texts texts;
    for (const std::string_view language : ServiceCatalog::kLanguages) {
        std::optional<std::string> text = object->string(language);
        if (!text || text->empty()) {
            object->fail("has no " + std::string(language) + " text");
        }
        texts.emplace(language, std::move(*text));
    }
    object->finish();
    return texts;
}

std::vector<ServiceCatalog::Entry> readEntries(JsonFields& root, std::string_view key,
                                               bool described) {
    std::vector<ServiceCatalog::Entry> entries;
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> ids;
    for (JsonFields& fields : root.objects(key)) {
        ServiceCatalog::Entry entry;
        entry.name = fields.string("name").value_or("");
        entry.id = fields.string("id").value_or("");
        if (entry.name.empty() || entry.id.empty()) {
            fields.fail("needs a \"name\" and an \"id\"");
        }
        fields.setWhere(fields.where() + " (" + entry.name + ")");
        if (!names.insert(entry.name).second || !ids.insert(entry.id).second) {
            fields.fail("repeats a name or an id");
        }
        entry.titles = readTexts(fields, "title");
        if (described) {
            entry.descriptions = readTexts(fields, "description");
        }
        fields.finish();
        entries.push_back(std::move(entry));
    }
    return entries;
}

const ServiceCatalog::Entry* byId(const std::vector<ServiceCatalog::Entry>& entries,
                                  std::string_view id) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const ServiceCatalog::Entry& e) { return e.id == id; });
    return it == entries.end() ? nullptr : &*it;
}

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
    std::ifstream in(file);
    if (!in) {
        contentError("services file \"" + file.string() + "\" cannot be read");
    }
    Json json;
    try {
        json = Json::parse(in, nullptr, true, true);
    } catch (const Json::exception& e) {
        contentError("services file \"" + file.string() + "\" is not valid JSON: " + e.what());
    }
    JsonFields root(json, "services file \"" + file.string() + "\"");
    ServiceCatalog catalog;
    catalog.m_file = file;
    catalog.m_leaderboards = readEntries(root, "leaderboards", false);
    catalog.m_achievements = readEntries(root, "achievements", true);
    root.finish();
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

const std::string& ServiceCatalog::text(const Texts& texts, std::string_view language) {
    if (const auto it = texts.find(language); it != texts.end()) {
        return it->second;
    }
    return texts.at(std::string(kLanguages[0]));
}

std::filesystem::path serviceCatalogFile(const std::filesystem::path& assetDir) {
    return assetDir / "services" / "game_services.json";
}

} // namespace sky
