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
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

class World;

class Canvas : public Component {
public:
    using ListedAs = Canvas;     // the world keeps a live list of these (World::Listed)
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
    // The same, one `visit(Canvas*)` at a time, with no list made (the hit test and the UI drawing run
    // it every frame). `visit` must not add, remove or switch canvases.
    template <class F> static void VisitInDrawOrder(const World& world, F&& visit);
    // The reverse (topmost first), until `visit(Canvas*)` returns true; then true.
    template <class F> static bool VisitTopFirst(const World& world, F&& visit);

private:
    template <bool TopFirst, class F> static bool VisitLayers(const World& world, F&& visit);

    mutable bool warnedReference_ = false;
};

template <bool TopFirst, class F> bool Canvas::VisitLayers(const World& world, F&& visit) {
    // A few canvases at most: one pass per distinct layer, in order, each in hierarchy order (or its
    // reverse, top first) is the stable sort InDrawOrder makes, without a list.
    auto layer = [](const Canvas* c) {
        return (c->overlay ? int64_t{1} << 32 : 0) + static_cast<int64_t>(c->sortingOrder);
    };
    ListedView<Canvas> canvases = world.Listed<Canvas>();
    int64_t done = 0;
    for (bool first = true;; first = false) {
        bool found = false;
        int64_t next = 0;
        for (const Canvas* c : canvases) {
            const int64_t l = layer(c);
            const bool after = first || (TopFirst ? l < done : l > done);
            if (after && (!found || (TopFirst ? l > next : l < next))) {
                next = l;
                found = true;
            }
        }
        if (!found) return false;
        for (size_t i = 0; i < canvases.size(); ++i) {
            Canvas* c = canvases[TopFirst ? canvases.size() - 1 - i : i];
            if (layer(c) == next && visit(c)) return true;
        }
        done = next;
    }
}

template <class F> void Canvas::VisitInDrawOrder(const World& world, F&& visit) {
    VisitLayers<false>(world, [&](Canvas* c) {
        visit(c);
        return false;
    });
}

template <class F> bool Canvas::VisitTopFirst(const World& world, F&& visit) {
    return VisitLayers<true>(world, visit);
}

} // namespace Engine
