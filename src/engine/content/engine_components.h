#pragma once

namespace sky {

class ComponentRegistry;

// Binds the engine's own component classes (renderers, lights, particles, text, sprites, clip
// players, colliders, the character controller, bodies, cameras, sound); every registry
// starts with them.
void bindEngineComponents(ComponentRegistry& registry);

} // namespace sky
