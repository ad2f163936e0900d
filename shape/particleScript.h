#pragma once
// A one-off effect that clears itself away.
#include "platform/core/Component.h"

class particleScript : public Engine::Component {
public:
    static constexpr double kLifetime = 1;
    void Start() override;
};
