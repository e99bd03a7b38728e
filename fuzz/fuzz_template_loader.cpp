// Template files: any input either loads or is one content error, and every template that
// loads builds its objects.
#include "core/log.h"
#include "engine/anim/clip_library.h"
#include "engine/content/component_registry.h"
#include "engine/content/template_loader.h"
#include "engine/scene/world.h"
#include "input_file.h"
#include "scenes/GameComponents.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

const std::filesystem::path kAssets = SKYLORN_ASSET_DIR;

// Loaded on the first call and shared by all later inputs; being const, it gives each run the same
// clips.
const sky::ClipLibrary& clips() {
    static const sky::ClipLibrary library = [] {
        sky::ClipLibrary loaded;
        loaded.loadFile((kAssets / "clips" / "test_clips.json").string());
        return loaded;
    }();
    return library;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = skyfuzz::writeInput(data, size, ".json");
    // A fresh world for each input keeps the templates of one run out of the next.
    sky::World world;
    sky::TemplateLoader loader(world, clips(), skylorn::GameComponents(), kAssets);
    // A true result means a content error, which ends this input.
    if (loader.tryLoadFile(file)) {
        return 0;
    }
    // Parses the same bytes again to get the template names, with exceptions off and comments
    // allowed.
    const auto root = nlohmann::json::parse(data, data + size, nullptr, false, true);
    for (const auto& entry : root["templates"]) {
        const sky::Template& made = world.templateNamed(entry["name"].get<std::string>());
        // A content error raised while building is caught here, so it does not end the run.
        sky::catchContentError([&] { world.instantiate(made); });
    }
    return 0;
}
