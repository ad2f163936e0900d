#pragma once
// On a cut scene in which the chaser appears: when the cut scene starts, its sting plays and the
// playing chaser is hidden, so it is not seen twice.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class CutScenePosition : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> Orignalteacher;

    void OnEnable() override;

private:
    bool started_ = false;
};
