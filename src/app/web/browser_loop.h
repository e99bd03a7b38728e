#pragma once

#include "app/command_line.h"

namespace skylorn {

// Runs the game in a browser page, which owns the frame loop: one AppLoop frame at each of the
// browser's refreshes. Returns at once; the page is told the exit code when the run ends.
int runInBrowser(CommandLine options);

} // namespace skylorn
