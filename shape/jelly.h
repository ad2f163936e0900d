#pragma once
// The ball's shape switcher: one shape shown at a time, a tap during a run shows the next one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class jelly : public Engine::Component {
public:
    static inline Engine::Ref<jelly> Instance;

    std::vector<Engine::Ref<Engine::GameObject>> shapes; // switching order; 0 is shown first
    int num = 0;
    Engine::Ref<Engine::GameObject> ball_position; // the marker "cube"

    void Start() override;
    // The switch comes after every Update, so the shape shown when the tap came still sees it.
    void LateUpdate() override;
    // The shape shown now, or null.
    Engine::GameObject* Shown() const;

private:
    void Show(int index);
};
