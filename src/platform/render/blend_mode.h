#pragma once

namespace sky {

enum class BlendMode { Opaque, AlphaBlend, Additive };

} // namespace sky
