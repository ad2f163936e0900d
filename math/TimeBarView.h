#pragma once
// Shows the time bar's value as the fill of its picture.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace Obrisk::MathGame {

class TimeBarView : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Image> fill;
    void LateUpdate() override;
};

} // namespace Obrisk::MathGame
