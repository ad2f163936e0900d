#pragma once
// A picture or a flat coloured panel. Filled images (timers, progress bars) draw only `fillAmount`
// of themselves; the hit test still uses the whole rect, so a half-empty bar is pressed as a whole.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace Engine {

// A picture shared by every image that shows it. Pixels are optional: headless runs and tests name a
// sprite without loading it.
struct Sprite {
    std::string name;
    int width = 0, height = 0; // pixels
    std::vector<uint8_t> rgba; // width * height * 4 bytes, rows bottom-up; empty when not loaded

    bool HasPixels() const { return !rgba.empty(); }
    // Pixels that do not match the size are logged and dropped; the sprite keeps its name and size.
    static std::shared_ptr<Sprite> Make(std::string name, int width, int height,
                                        std::vector<uint8_t> rgba = {});
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite; // none: a flat rectangle of `color`
    float fillAmount = 1;           // 0..1 of the image drawn
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true; // Radial360 only
    float cornerRadius = 0;    // reference units; rounds the drawn corners (the hit test keeps the rect)

    // fillAmount clamped to 0..1, not-a-number read as 0: what a renderer draws.
    float EffectiveFill() const;
};

} // namespace Engine
