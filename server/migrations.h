#pragma once

#include <span>
#include <string_view>

namespace skylorn::services {

// One step of the schema, in each store's dialect. Steps are applied in order, each once, at
// start; a deployed step is never edited, a change is a new step.
struct Migration {
    int version;
    std::string_view sqlite;
    std::string_view postgres;
};

std::span<const Migration> Migrations();

} // namespace skylorn::services
