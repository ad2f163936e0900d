#include "story/Lightswitch.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"

namespace Halvorn {

void Lightswitch::Start() {
    if (!lightOn || !lightOff || !probe || !lamp || !lampsMat || !lampsEmissionMat) {
        Engine::Debug::Log(kMissingAssignments + std::to_string(Id().index));
        world().Destroy(this);
        return;
    }
    roomLight = lamp->GetComponentInChildren<Engine::Light>(true);
    r = lamp->GetComponentInChildren<Engine::MeshRenderer>(true);
    offStateMaterials = {lampsMat, lampsMat};
    onStateMaterials = {lampsMat, lampsEmissionMat};
}

void Lightswitch::SwitchLight() {
    // Before Start, or after it removed this switch for missing assignments, there is nothing to switch.
    if (IsDestroying() || offStateMaterials.empty()) return;
    const bool on = !itsOn;
    Engine::AudioSource::PlayClipAtPoint(on ? lightOn : lightOff, transform().Position(), 1);
    // A lamp without a light or a renderer still switches what it has.
    if (roomLight) roomLight->SetEnabled(on);
    if (r) r->sharedMaterials = on ? onStateMaterials : offStateMaterials;
    if (probe) probe->RenderProbe();
    itsOn = on;
}

} // namespace Halvorn
