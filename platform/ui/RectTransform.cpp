#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"

namespace Engine {

Rect UiFrame::ScreenRect() const {
    Vector2 a = ToScreen({content.x, content.y});
    Vector2 b = ToScreen({content.x + content.width, content.y + content.height});
    // A negative scale mirrors the element; the rect it covers is still the same area.
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

UiFrame RectTransform::Place(const UiFrame& parent) const {
    const Rect& p = parent.content;
    float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    // A size that comes out negative (too much negative sizeDelta) draws, and hits, nothing; without the
    // clamp a mirrored rect would turn it into a positive one. std::max also turns NaN into 0.
    float w = std::max(0.0f, ax1 - ax0 + sizeDelta.x);
    float h = std::max(0.0f, ay1 - ay0 + sizeDelta.y);
    Vector2 pivotAt{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x,
                    ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};

    UiFrame f;
    f.content = {pivotAt.x - pivot.x * w, pivotAt.y - pivot.y * h, w, h};
    const Vector3& k = transform().localScale;
    // Scaling about the pivot, then the parent's map: p -> parent(pivot + (p - pivot) * k).
    f.scale = {parent.scale.x * k.x, parent.scale.y * k.y};
    f.offset = {parent.offset.x + pivotAt.x * (1 - k.x) * parent.scale.x,
                parent.offset.y + pivotAt.y * (1 - k.y) * parent.scale.y};
    return f;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

Rect RectTransform::ScreenRect() const {
    return FrameOf(gameObject()).ScreenRect();
}

UiFrame RectTransform::FrameOf(const GameObject* go) {
    if (!go) return {};
    // The path up to the canvas, placed top-down on the way back (UI trees are shallow); no list is
    // made, as the focus asks this every frame.
    auto place = [](auto&& self, const Transform* t) -> UiFrame {
        const GameObject* at = t->gameObject();
        if (const Canvas* root = at->GetComponent<Canvas>()) return root->Frame();
        UiFrame frame;
        if (const Transform* up = t->Parent()) {
            frame = self(self, up);
        } else {
            ScreenSize s = InputSystem::ScreenOf(at->world());
            frame.content = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        }
        if (const RectTransform* rt = at->GetComponent<RectTransform>()) frame = rt->Place(frame);
        return frame;
    };
    return place(place, &go->transform());
}

Rect RectTransform::ScreenRectOf(const GameObject* go) {
    if (!go) {
        Debug::LogWarning("RectTransform::ScreenRectOf: no object given; the rect is empty");
        return {};
    }
    return FrameOf(go).ScreenRect();
}

} // namespace Engine
