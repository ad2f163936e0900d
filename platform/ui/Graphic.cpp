/*
 * Gives a graphic its screen rect and final opacity by asking the layout and the canvas groups.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Engine {

Rect Graphic::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaAt(gameObject());
}

} // namespace Engine
