#include "engine/input.h"

namespace sky {

void Input::beginFrame(float /*unscaledDeltaTime*/) {}

} // namespace sky
