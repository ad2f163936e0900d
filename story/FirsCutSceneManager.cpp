/*
 * Reacts to a trigger contact by searching the tag of the object met, and ignores tags that fit
 * neither case. No flag is kept, so a repeated contact runs the same steps again. The dialogue is
 * reached through UiManager's static Instance, and a warning replaces it when either is absent.
 */
#include "story/FirsCutSceneManager.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "state/UiManager.h"

void FirsCutSceneManager::OnTriggerEnter(Engine::Collider* other) {
    if (!other || !other->gameObject()) return;
    const std::string& tag = other->gameObject()->tag;
    if (tag.find("room") != std::string::npos) {
        if (Cam2) Cam2->SetEnabled(true);
        if (Cam1) Cam1->SetEnabled(false);
        return;
    }
    if (tag.find("class") == std::string::npos) return;
    if (teacherAnims) teacherAnims->SetTrigger("idle");
    const UiManager* flow = UiManager::Instance.Get();
    if (flow && flow->ObjectiveDialogue)
        flow->ObjectiveDialogue->SetActive(true);
    else
        Engine::Debug::LogWarning("FirsCutSceneManager on '" + Name() +
                                  "': no objective dialogue to open; the cut scene ends without it");
}
