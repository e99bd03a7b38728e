/*
 * Parses the arguments, answers the options that only print, then hands the rest to the loop that
 * plays. Exit code 2 means bad arguments and 1 a desktop module that could not be loaded;
 * otherwise the loop's own result is returned.
 */
#include "app/app_loop.h"
#include "app/command_line.h"
#include "app/desktop_module_loader.h"
#include "app/frame_stats.h"
#include "core/printable_text.h"
#include "engine/content/component_registry.h"
#include "scenes/GameComponents.h"

#ifdef __EMSCRIPTEN__
#include "app/web/browser_loop.h"
#endif

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    skylorn::CommandLineResult parsed =
        skylorn::parseCommandLine(args, skylorn::processEnvironment());
    // Tested before --help and --version, so either one beside a bad argument still ends in the
    // error.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "skylorn: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(skylorn::commandLineUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("skylorn %s\n", SKYLORN_VERSION);
        return 0;
    }
    if (parsed.options.listComponents) {
        std::fputs(skylorn::GameComponents().listing().c_str(), stdout);
        return 0;
    }
    // Loading here reports a missing library as one line before the loop is built. A headless run
    // skips it and needs no desktop libraries.
    if (!parsed.options.headless) {
        if (const std::string& failure = skylorn::loadDesktopModule(); !failure.empty()) {
            std::fprintf(stderr,
                         "skylorn: cannot open the game window: %s (--headless plays without "
                         "one)\n",
                         sky::printableText(failure).c_str());
            return 1;
        }
    }
#ifdef __EMSCRIPTEN__
    // A headless run (the WebAssembly build measured under node) owns its loop as on a desktop.
    if (!parsed.options.headless) {
        return skylorn::runInBrowser(std::move(parsed.options));
    }
#endif
    // The options are moved from, so nothing may read parsed.options after this.
    return skylorn::AppLoop(std::move(parsed.options), stdout, stderr).run();
}
