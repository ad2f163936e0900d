/*
 * Builds sprites whose pixel buffer is either empty or exactly as long as the size requires, and
 * cleans the fill fraction before drawing.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Make(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto s = std::make_shared<Sprite>();
    if (width < 0 || height < 0) {
        Debug::LogWarning("Sprite '" + name + "': size " + std::to_string(width) + "x" +
                          std::to_string(height) + " is negative; it is treated as 0x0");
        width = height = 0;
    }
    // Widened before multiplying, so a large picture does not overflow int; 2x3 pixels expect 24
    // bytes.
    size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!rgba.empty() && rgba.size() != expected) {
        Debug::LogWarning("Sprite '" + name + "': " + std::to_string(rgba.size()) + " bytes of pixels for " +
                          std::to_string(width) + "x" + std::to_string(height) + " (expected " +
                          std::to_string(expected) + "); the pixels were dropped");
        rgba.clear();
    }
    s->name = std::move(name);
    s->width = width;
    s->height = height;
    s->rgba = std::move(rgba);
    return s;
}

float Image::EffectiveFill() const {
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

} // namespace Engine
