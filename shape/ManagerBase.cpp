/*
 * Returns the cached sound player, and searches the world again once the reference yields null.
 */
#include "shape/ManagerBase.h"

#include "platform/core/World.h"
#include "shape/SoundManagerBall.h"

SoundManagerBall* ManagerBase::soundManager() {
    if (SoundManagerBall* cached = _soundManager.Get()) return cached;
    _soundManager = world().FindObjectOfType<SoundManagerBall>();
    return _soundManager.Get();
}
