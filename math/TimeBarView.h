#pragma once
// Shows the time bar's value: the fill is a rounded bar as long as the time left, so its end follows the
// track's rounding, and the handle sits on top of the fill's end.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace Obrisk::MathGame {

class TimeBarView : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Image> fill;           // stretched over its area; its right anchor follows the value
    Engine::Ref<Engine::RectTransform> handle; // optional; kept inside the track at both ends
    void LateUpdate() override;
};

} // namespace Obrisk::MathGame
