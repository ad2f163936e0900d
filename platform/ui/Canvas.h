#pragma once
// The root of a UI tree. It covers the whole screen and scales its reference layout to the screen's
// pixels, so content is written once for 1280x720 and fits any phone.
//
// Scale: "match width or height", interpolated in log space:
//   scale = 2 ^ lerp(log2(screenW / referenceWidth), log2(screenH / referenceHeight), matchWidthOrHeight)
// With the default 0.5 a screen twice as wide and as tall doubles the scale, and a portrait phone
// neither shrinks nor blows up the layout (the two ratios pull equally, in proportion).
//
// Draw order (and so hit order, in reverse): camera-space canvases first, then overlay ones; within
// each, lower sortingOrder first; equal orders keep hierarchy order. The advert card uses a high
// sortingOrder so it is above, and blocks, everything else.
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class World;

class Canvas : public Component {
public:
    float referenceWidth = 1280; // reference units
    float referenceHeight = 720;
    float matchWidthOrHeight = 0.5f; // 0 follows the width, 1 the height
    int sortingOrder = 0;            // higher draws on top and is hit first
    bool overlay = true;             // drawn over the 3D view, above every camera-space canvas

    // Makes sure the world has the input and UI event systems, so a scene with a canvas takes presses.
    void Awake() override;

    // Screen pixels per reference unit, for the current screen size.
    float ScaleFactor() const;
    // The canvas's own frame: the whole screen, in reference units.
    UiFrame Frame() const;

    // Active, enabled canvases, bottom first.
    static std::vector<Canvas*> InDrawOrder(const World& world);

private:
    mutable bool warnedReference_ = false;
};

} // namespace Engine
