/*
 * Works out pixel boxes for the score and its icon from the safe area's top-right corner inwards,
 * using plain arithmetic with no scene access.
 */
#include "hud/HudLayout.h"

namespace skylorn {

// Strict comparisons: boxes that only share an edge do not overlap, while inside() accepts shared
// edges.
bool HudRect::overlaps(const HudRect& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
}

bool HudRect::inside(const HudRect& other) const {
    return left >= other.left && right <= other.right && bottom >= other.bottom && top <= other.top;
}

HudLayout LayOutHud(const HudRect& safeArea, const HudMetrics& m) {
    const float margin = m.margin * m.lineHeight;
    HudLayout layout;
    layout.score.right = safeArea.right - margin;
    layout.score.top = safeArea.top - margin;
    // Four digits of 0.6 on a 100-pixel line reserve 240 pixels, however short the current score
    // is.
    layout.score.left = layout.score.right - float(m.digits) * m.digitWidth * m.lineHeight;
    layout.score.bottom = layout.score.top - m.lineHeight;

    const float middle = layout.score.top - 0.5f * m.lineHeight;
    layout.icon.right = layout.score.left - m.gap * m.lineHeight;
    layout.icon.left = layout.icon.right - m.iconSize;
    layout.icon.bottom = middle - 0.5f * m.iconSize;
    layout.icon.top = middle + 0.5f * m.iconSize;
    return layout;
}

} // namespace skylorn
