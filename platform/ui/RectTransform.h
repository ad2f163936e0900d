#pragma once
// Layout of a UI element, in the reference units of its canvas (1280x720 unless the canvas says
// otherwise), with the origin at the bottom-left and y up, like the screen.
//
// The element's rect is placed inside its parent's rect: the anchors pick a point or an area of the
// parent (0..1 on each axis), sizeDelta is added to the anchored area's size, and anchoredPosition
// moves the pivot away from the anchor point. Objects between without a RectTransform are skipped
// (children use the rect above them); the canvas itself always covers the whole screen.
//
// The transform's localScale (x, y) scales an element and its children about its pivot, so a popping
// button is hit where it is drawn. Rotation and localPosition are not used by UI layout.
//
// Rects are computed from the current screen size on every call; nothing is cached, so a resize is
// always seen.
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Canvas;
class GameObject;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0; // x, y: the bottom-left corner

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // Half-open, so a point on the edge two neighbours share belongs to exactly one of them. An empty
    // or not-a-number rect contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Where an element sits: its rect in canvas units, and the map from canvas units to screen pixels
// (screen = p * scale + offset) that its own and its parents' scales make.
struct UiFrame {
    Rect content;
    Vector2 scale{1, 1};
    Vector2 offset;

    Vector2 ToScreen(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect ScreenRect() const;
};

class RectTransform : public Component {
public:
    using ListedAs = RectTransform; // the world keeps a live list of these (World::Listed)
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;    // reference units from the anchor point to the pivot
    Vector2 sizeDelta{100, 100}; // reference units added to the anchored area (the size, for point anchors)

    // Fills the parent rect exactly (full-screen backgrounds and blockers).
    void StretchToParent();

    // Rect in screen pixels, through the parent chain up to the canvas, for the current screen size.
    Rect ScreenRect() const;
    // This element placed inside a parent's frame (what ScreenRect does at each level).
    UiFrame Place(const UiFrame& parent) const;
    // The canvas this element belongs to (nearest one on it or above it), or null.
    Canvas* canvas() const;

    // The rect of any object: its own RectTransform, else the nearest one above it, else its canvas
    // (the whole screen). An object under no canvas is laid out against the screen at scale 1.
    static Rect ScreenRectOf(const GameObject* go);
    // The frame an object's children are laid out in.
    static UiFrame FrameOf(const GameObject* go);
};

} // namespace Engine
