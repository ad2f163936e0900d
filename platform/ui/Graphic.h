#pragma once
// Base of everything a renderer draws on a canvas (images, texts). A graphic is also what a pointer
// hits: with `raycastTarget` on, it stops a press from reaching anything drawn below it.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class Graphic : public Component {
public:
    using ListedAs = Graphic; // the world keeps a live list of these (World::Listed)
    Color color = Color::White();
    bool raycastTarget = true;

    // Where it is drawn, in screen pixels (its own RectTransform, else the nearest one above it).
    Rect ScreenRect() const;
    // color.a times the alpha of every CanvasGroup on it and above: what a renderer blends with.
    float EffectiveAlpha() const;
};

} // namespace Engine
