#pragma once
// Puts the time bar's fill area back on its anchor whenever the bar shows, so a layout nudged while
// the panel was scaling never leaves the fill off the track.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RequiredFields.h"
#include "platform/ui/RectTransform.h"

namespace Obrisk::MathGame {

class SliderFillArea : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rect;

    void OnEnable() override;
    void RequireFields(Engine::RequiredFields& fields) const override { fields.Need("rect", rect); }
};

} // namespace Obrisk::MathGame
