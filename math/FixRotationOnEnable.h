#pragma once
// Keeps an element upright: whenever it is shown or hidden its rotation goes back to none, so a tilt
// left by an animation never carries over to the next showing.
#include "platform/core/Component.h"

namespace Obrisk::MathGame {

class FixRotationOnEnable : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Obrisk::MathGame
