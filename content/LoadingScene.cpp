/*
 * Lays out the loading screen back to front on one canvas, then gives the bar's image and the
 * percent text to a LoadingScriptHandler on that canvas.
 */
#include "content/Palette.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/LoadingScriptHandler.h"

namespace Content {

void BuildLoading(Engine::World& world) {
    Engine::GameObject* canvas = MakeCanvas(world, "LoadingCanvas");
    MakeBackdrop(canvas, "Background", Palette::Background);
    MakeText(canvas, "Title", "Getting ready…", {0, 120}, {900, 100}, 64, Palette::Ink, true);
    MakePanel(canvas, "BarTrack", {0, -20}, {820, 60}, Palette::BarTrack);
    Engine::GameObject* bar = MakePanel(canvas, "LoadingBar", {0, -20}, {800, 44}, Palette::Go);
    auto* fill = bar->GetComponent<Engine::Image>();
    // The 800 x 44 bar is centred on the 820 x 60 track, which leaves a rim of 10 units at the
    // sides and 8 above and below. A fill of 0 matches the "0%" text.
    fill->fillMethod = Engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    Engine::Text* progress =
        MakeText(canvas, "LoadingProgress", "0%", {0, -110}, {400, 70}, 44, Palette::Ink, true);

    auto* handler = canvas->AddComponent<LoadingScriptHandler>();
    handler->LoadingBar = fill;
    handler->LoadingProgress = progress;
}

} // namespace Content
