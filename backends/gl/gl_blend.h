#pragma once

namespace sky {

enum class BlendMode;

// Sets the blending for `mode`; while fragments are counted every draw adds instead, so
// opaque and blended draws alike leave their count.
void useBlend(BlendMode mode, bool countingFragments);

} // namespace sky
