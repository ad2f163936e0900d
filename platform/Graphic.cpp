/*
 * Works out a graphic's screen rectangle and final opacity from its game object.
 */
#include "platform/Graphic.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"

namespace Engine {

Rect Graphic::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

// Alphas multiply: 0.5 under a group alpha of 0.5 gives 0.25.
float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::AlphaAt(gameObject());
}

} // namespace Engine
