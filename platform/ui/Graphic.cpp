#include "platform/ui/Graphic.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/core/GameObject.h"

namespace Engine {

Rect Graphic::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaAt(gameObject());
}

} // namespace Engine
