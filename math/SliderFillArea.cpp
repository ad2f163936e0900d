/*
 * Zeroes the referenced rectangle's anchored position on every enable, doing nothing when the
 * reference is empty.
 */
#include "math/SliderFillArea.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Obrisk::MathGame {

void SliderFillArea::OnEnable() {
    if (Engine::RectTransform* r = rect.Get()) r->anchoredPosition = {0, 0};
}

} // namespace Obrisk::MathGame
