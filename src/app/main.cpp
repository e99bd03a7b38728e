#include "engine/world.h"

#include <cstdio>

int main() {
    sky::World world;
    world.advance(1.0f);
    std::printf("{\"frames\": %llu}\n", static_cast<unsigned long long>(world.time().frameCount));
    return 0;
}
