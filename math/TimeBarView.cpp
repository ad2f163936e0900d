#include "math/TimeBarView.h"

namespace Obrisk::MathGame {

void TimeBarView::LateUpdate() {
    Engine::Slider* s = slider.Get();
    Engine::Image* f = fill.Get();
    if (s && f) f->fillAmount = s->normalizedValue();
}

} // namespace Obrisk::MathGame
