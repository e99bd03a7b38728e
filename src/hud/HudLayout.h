#pragma once

namespace skylorn {

// A box on screen in pixels from the bottom-left corner.
struct HudRect {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool overlaps(const HudRect& other) const;
    bool inside(const HudRect& other) const;
};

// What the round's display needs to know of its pieces, in pixels of the screen it is on.
struct HudMetrics {
    float lineHeight = 0.0f; // the score's line
    float digitWidth = 0.6f; // the widest digit's advance, in line heights
    int digits = 4;          // the longest score the display keeps room for
    float iconSize = 0.0f;   // the shield icon at its largest pulse
    float margin = 0.25f;    // from the safe area's edges, in line heights
    float gap = 0.2f;        // between the icon and the score, in line heights
};

// The score in the safe area's top-right corner, with room for its longest number, and the
// icon beside it on the left, level with the score's line.
struct HudLayout {
    HudRect score;
    HudRect icon;
};

HudLayout LayOutHud(const HudRect& safeArea, const HudMetrics& metrics);

} // namespace skylorn
