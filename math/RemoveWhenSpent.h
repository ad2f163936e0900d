#pragma once
// A burst copy goes once its last spark has faded.
#include "platform/core/Component.h"

namespace Obrisk::MathGame {

class RemoveWhenSpent : public Engine::Component {
public:
    void Update() override;
};

} // namespace Obrisk::MathGame
