#pragma once
// The guidance arrow: looks at the level's current object every frame and moves on to the next one in
// the level's list after each collect, whatever was collected.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class DirectionArrow : public Engine::Component {
public:
    static inline Engine::Ref<DirectionArrow> Instance;

    Engine::Ref<Engine::GameObject> target; // the object pointed at; its node gives the place
    int32_t totalObjects = 0;
    int32_t currentObjectNumber = 0; // index into the level's Objects

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // After each collect while objects remain: the next object in the level's list.
    void nextObject();

private:
    void Setup(bool lastChance);
    void PointAtCurrent();
    bool started_ = false;
};
