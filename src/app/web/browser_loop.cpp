#include "app/web/browser_loop.h"

#include "app/app_loop.h"
#include "player/Controls.h"
#include "state/DataHolder.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>

namespace skylorn {

namespace {

// The page shows the end of a run (an error, or the quit a script asked for) in its own words.
void tellThePage(int exitCode) {
    EM_ASM(
        {
            if (Module.onGameEnded)
                Module.onGameEnded($0);
        },
        exitCode);
}

void browserFrame(void* state) {
    auto* loop = static_cast<AppLoop*>(state);
    if (const std::optional<int> exitCode = loop->frame()) {
        emscripten_cancel_main_loop();
        delete loop; // the world with it: the store is closed, its last write kept
        tellThePage(*exitCode);
    }
}

} // namespace

int runInBrowser(CommandLine options) {
    auto loop = std::make_unique<AppLoop>(std::move(options), stdout, stderr);
    if (const std::optional<int> failed = loop->start()) {
        tellThePage(*failed);
        return *failed;
    }
    // Not simulating an endless loop: main returns, and the loop lives on the heap.
    emscripten_set_main_loop_arg(browserFrame, loop.release(), 0, false);
    return 0;
}

} // namespace skylorn

// The page asks for the motion events iOS keeps back until allowed, during a tap, and only
// once the player steers by tilting.
extern "C" EMSCRIPTEN_KEEPALIVE int skylorn_tilt_chosen() {
    return skylorn::DataHolder::op_Settings[4] == skylorn::Controls::Tilt ? 1 : 0;
}
