/*
 * Checks the component registry from two sides. One test parses the registry's text listing back
 * into class names with their field lines and compares them, position by position, with what the
 * registered types report about themselves. The other scans the headers under SKYLORN_SOURCE_DIR,
 * follows the bases of the classes it finds up to Component, and requires a binding for the
 * classes at the end of such a chain. Both need only the registry that GameComponents() returns,
 * so no world or scene is built.
 */
#include "scenes/GameComponents.h"

#include "engine/content/component_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The listing read back: each class's name with its field lines.
std::vector<std::pair<std::string, std::vector<std::string>>> parse(const std::string& listing) {
    std::vector<std::pair<std::string, std::vector<std::string>>> classes;
    std::istringstream in(listing);
    std::string line;
    std::getline(in, line); // what every entry has
    while (std::getline(in, line)) {
        // Two leading spaces mark a field line, which belongs to the class name read last; any
        // other line opens a new class.
        if (line.starts_with("  ")) {
            EXPECT_FALSE(classes.empty()) << line;
            if (!classes.empty()) {
                classes.back().second.push_back(line);
            }
        } else {
            classes.emplace_back(line, std::vector<std::string>{});
        }
    }
    return classes;
}

TEST(GameComponents, TheListingShowsEveryBoundClassWithItsFields) {
    const sky::ComponentRegistry& registry = skylorn::GameComponents();
    const auto listed = parse(registry.listing());
    // The loop uses one index for both lists, so a difference in length has to end the test here.
    ASSERT_EQ(listed.size(), registry.types().size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const sky::ComponentType& type = *registry.types()[i];
        SCOPED_TRACE(type.name());
        EXPECT_EQ(listed[i].first, type.name());
        // Default values are read off an instance, so a newly made one supplies them.
        const auto fresh = type.makeFresh();
        std::vector<std::string> expected;
        for (const sky::ComponentType::Field& field : type.fields()) {
            // The optional parts appear only when set: a field with 30 entries and no reference
            // reads as its type, then ", 30 entries".
            const std::string kind =
                field.type + (field.refersTo ? ", " + registry.nameOf(*field.refersTo) : "") +
                (field.entries ? ", " + std::to_string(field.entries) + " entries" : "");
            expected.push_back(
                "  " + field.key + ": " + kind + ", " +
                (field.required ? "required" : "default " + field.defaultText(*fresh)));
        }
        if (expected.empty()) {
            expected.push_back("  (no settings)");
        }
        EXPECT_EQ(listed[i].second, expected);
    }
}

// Component classes as their headers declare them: name to base.
std::map<std::string, std::string> declaredClasses() {
    // Matches a declaration written on one line with a public base. The sky:: prefix is left out
    // of the capture, so a base has the same key from either namespace.
    const std::regex declaration(R"(class (\w+)(?: final)? : public (?:sky::)?(\w+))");
    std::map<std::string, std::string> bases;
    for (const auto& entry : fs::recursive_directory_iterator(SKYLORN_SOURCE_DIR)) {
        if (entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
            bases[(*it)[1]] = (*it)[2];
        }
    }
    return bases;
}

// A class added without a binding could not be named by any template; each is bound under
// its class name. Bases of other components (Collider) are not themselves components.
TEST(GameComponents, EveryComponentClassOfTheSourcesIsBoundUnderItsName) {
    const std::map<std::string, std::string> bases = declaredClasses();
    // Takes the name by value because the walk overwrites it with each base in turn. A base that
    // no scanned header declares ends the walk with false.
    const auto isComponent = [&bases](std::string name) {
        while (name != "Component") {
            const auto it = bases.find(name);
            if (it == bases.end()) {
                return false;
            }
            name = it->second;
        }
        return true;
    };
    std::set<std::string> usedAsBase;
    for (const auto& [name, base] : bases) {
        usedAsBase.insert(base);
    }
    int checked = 0;
    for (const auto& [name, base] : bases) {
        if (name != "Component" && isComponent(name) && !usedAsBase.contains(name)) {
            EXPECT_NE(skylorn::GameComponents().find(name), nullptr) << name << " is not bound";
            ++checked;
        }
    }
    // If the scan matched nothing, the loop above would pass without checking a single class.
    EXPECT_GT(checked, 20) << "the header scan found too few classes to trust";
}

} // namespace
