#pragma once
// On a light switch: each switch toggles the room's lamp (its light and its glowing material) and
// re-renders the room's probe, so the room itself goes dark or bright.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"

namespace Halvorn {

class Lightswitch : public Engine::Component {
public:
    Engine::ClipRef lightOn;
    Engine::ClipRef lightOff;
    Engine::Ref<Engine::ReflectionProbe> probe;
    Engine::Ref<Engine::GameObject> lamp; // its light and renderer are found beneath it
    std::shared_ptr<Engine::Material> lampsMat;
    std::shared_ptr<Engine::Material> lampsEmissionMat;

    Engine::Ref<Engine::Light> roomLight;
    Engine::Ref<Engine::MeshRenderer> r;
    std::vector<std::shared_ptr<Engine::Material>> offStateMaterials; // (plain, plain)
    std::vector<std::shared_ptr<Engine::Material>> onStateMaterials;  // (plain, glowing)
    bool itsOn = false;

    static constexpr const char* kMissingAssignments =
        "Lightswitch has missing assignments in inspector. Ignoring this lightswitch: ";

    void Start() override;
    // Reached by the "SwitchLight" message of the look-and-press controller.
    void SwitchLight();
};

} // namespace Halvorn
