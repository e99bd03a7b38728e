#pragma once

#include "app/preview/MenuPreview.h"

#include <optional>
#include <string>
#include <string_view>

namespace skylorn {

// How the round holds the character, from a second into play, to look at it.
enum class RoundLook { Blink, Abduct };

// The game-services screen open over the arena from its start.
enum class ServiceScreenLook { SignIn, Leaderboards, Achievements };

// Looks at one part of the game for its developers, asked for on the command line or by the
// SKYLORN_* environment variables. All empty, the game plays as it ships.
struct PreviewOptions {
    std::optional<int> mainPanel;         // the main menu, flown to this panel
    std::optional<MenuPreview> menuPanel; // one arena panel in one language, the round held
    std::string view;                     // the arena's content without a round (BuildStageView)
    bool robots = false;                  // the five robots at work
    std::optional<RoundLook> roundLook;
    std::optional<ServiceScreenLook> serviceScreen;
};

std::optional<RoundLook> ParseRoundLook(std::string_view chosen);             // blink, abduct
std::optional<ServiceScreenLook> ParseServiceScreen(std::string_view chosen); // signin, ...

} // namespace skylorn
