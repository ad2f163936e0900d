#pragma once
// FIXME: stands in for the opening cut scene of the math and shape modes until it is built: it opens
// the objective dialogue at once, as the cut scene will when it reaches the classroom.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "state/UiManager.h"

class CutSceneStandIn : public Engine::Component {
public:
    Engine::Ref<UiManager> ui;
    Engine::Ref<Engine::GameObject> school;
    // The opening words of mode m at m - 1; an empty text (or none) for a mode that starts without the
    // school, as the story mode starts in its house.
    std::vector<std::string> objectives;

    void Start() override;
};
