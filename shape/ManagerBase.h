#pragma once
// Common base of the runner's components: a cached way to the mode's own sound player.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SoundManagerBall;

class ManagerBase : public Engine::Component {
public:
    // The cached player, looked up again when none is cached or the cached one is gone; may be null.
    SoundManagerBall* soundManager();

private:
    Engine::Ref<SoundManagerBall> _soundManager;
};
