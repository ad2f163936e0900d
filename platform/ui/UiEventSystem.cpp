#include "platform/ui/UiEventSystem.h"

#include <limits>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {

struct Target {
    GameObject* go;
    Rect rect;
};

bool IsTarget(const GameObject* go) {
    if (go->GetComponent<Button>()) return true;
    for (const Graphic* g : go->GetComponents<Graphic>())
        if (g->raycastTarget && g->Enabled()) return true;
    return false;
}

// Appends the targets of one canvas's tree in draw order (bottom first).
void Collect(GameObject* go, const GameObject* root, const UiFrame& parent, bool blocks,
             std::vector<Target>& out) {
    if (!go->ActiveInHierarchy() || go->IsDestroying()) return;
    if (go != root && go->GetComponent<Canvas>()) return; // a canvas of its own, drawn in its own turn
    UiFrame frame = parent;
    if (go != root)
        if (const RectTransform* rt = go->GetComponent<RectTransform>()) frame = rt->Place(parent);
    for (const CanvasGroup* g : go->GetComponents<CanvasGroup>())
        if (g->Enabled() && !g->blocksRaycasts) blocks = false;
    if (blocks && IsTarget(go)) out.push_back({go, frame.ScreenRect()});
    for (Transform* child : go->transform().Children())
        Collect(child->gameObject(), root, frame, blocks, out);
}

} // namespace

UiHit UiEventSystem::Raycast(const World& world, Vector2 p) {
    std::vector<Target> targets;
    for (Canvas* c : Canvas::InDrawOrder(world)) {
        GameObject* root = c->gameObject();
        const Transform* above = root->transform().Parent();
        bool blocks = !above || CanvasGroup::BlocksRaycastsAt(above->gameObject());
        Collect(root, root, c->Frame(), blocks, targets);
    }
    UiHit hit;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!it->rect.Contains(p)) continue;
        hit.target = it->go;
        hit.button = it->go->GetComponentInParent<Button>();
        hit.pressable = hit.button && hit.button->IsInteractable();
        break;
    }
    return hit;
}

Button* UiEventSystem::HitTest(const World& world, Vector2 p) {
    UiHit hit = Raycast(world, p);
    return hit.pressable ? hit.button : nullptr;
}

Button* UiEventSystem::HitTest(Vector2 p) {
    World* w = World::Current();
    return w ? HitTest(*w, p) : nullptr;
}

std::vector<Button*> UiEventSystem::ActiveButtons(const World& world) {
    return world.FindObjectsOfType<Button>();
}

Vector2 UiEventSystem::ScreenCenter(const RectTransform* rect) {
    if (!rect) {
        Debug::LogWarning("UiEventSystem::ScreenCenter: no element given; there is no point to press");
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return rect->ScreenRect().Center();
}

Vector2 UiEventSystem::ScreenCenter(const GameObject* go) {
    if (!go) return ScreenCenter(static_cast<const RectTransform*>(nullptr));
    return RectTransform::ScreenRectOf(go).Center();
}

void UiEventSystem::SetHeld(Button* b) {
    if (Button* old = held_.Get()) old->lookPressed_ = false;
    held_ = b;
    if (b) b->lookPressed_ = true;
}

void UiEventSystem::OnPreUpdate(World& world) {
    const InputSystem* input = world.GetSystem<InputSystem>();
    if (!input) return;
    if (input->MouseDown(0)) {
        SetHeld(HitTest(world, input->MouseDownPosition(0)));
    } else if (Button* b = held_.Get(); b && input->MouseHeld(0)) {
        // Shown pressed only while the finger is still over it, as a release there would press it.
        b->lookPressed_ = HitTest(world, input->PointerPosition()) == b;
    }
    if (input->MouseUp(0)) {
        Button* b = held_.Get();
        SetHeld(nullptr);
        if (b && HitTest(world, input->MouseUpPosition(0)) == b) b->Press();
    }
}

} // namespace Engine
