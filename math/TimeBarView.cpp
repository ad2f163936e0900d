#include "math/TimeBarView.h"

#include "platform/core/GameObject.h"

namespace Obrisk::MathGame {

void TimeBarView::LateUpdate() {
    Engine::Slider* s = slider.Get();
    Engine::Image* f = fill.Get();
    if (!s || !f) return;
    const float t = s->normalizedValue();
    // Shortened, not clipped: a clipped rounded picture would end square.
    f->fillAmount = 1;
    if (auto* rect = f->gameObject()->GetComponent<Engine::RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {t, 1};
        rect->sizeDelta = {0, 0};
        rect->anchoredPosition = {0, 0};
    }
    if (Engine::RectTransform* h = handle.Get()) {
        h->anchorMin = h->anchorMax = {t, 0.5f};
        // From half a handle in at the empty end to half a handle in at the full end.
        h->anchoredPosition = {(0.5f - t) * h->sizeDelta.x, 0};
    }
}

} // namespace Obrisk::MathGame
