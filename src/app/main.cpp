#include "app/app_loop.h"
#include "app/command_line.h"
#include "app/frame_stats.h"
#include "engine/content/component_registry.h"
#include "scenes/GameComponents.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

// Every heap allocation is counted, so --stats can tell how many a steady frame makes. A
// sanitizer build keeps the sanitizer's own operator new, which libraries loaded later (the
// GL driver) also reach; there the count stays 0.
#ifndef __SANITIZE_ADDRESS__
namespace {

void* countedAllocation(std::size_t size) {
    skylorn::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* countedAlignedAllocation(std::size_t size, std::align_val_t align) {
    skylorn::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return countedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return countedAlignedAllocation(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return countedAlignedAllocation(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    skylorn::CommandLineResult parsed = skylorn::parseCommandLine(args);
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
    return skylorn::AppLoop(std::move(parsed.options), stdout, stderr).run();
}
