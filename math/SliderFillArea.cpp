#include "math/SliderFillArea.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Obrisk::MathGame {

void SliderFillArea::OnEnable() {
    if (Engine::RectTransform* r = rect.Get())
        r->anchoredPosition = {0, 0};
    else
        Engine::Debug::LogWarning("SliderFillArea on '" + gameObject()->name + "': 'rect' is not set");
}

} // namespace Obrisk::MathGame
