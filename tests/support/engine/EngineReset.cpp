/*
 * Resets the engine's statics in one straight run and switches the world last, when one is given.
 */
#include "tests/support/engine/EngineReset.h"

#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/fpkit/PlayerWalker.h"
#include "platform/os/UrlOpener.h"
#include "platform/render/Renderer.h"
#include "platform/store/Store.h"

namespace TestSupport {

void ResetEngine(Engine::World* current) {
    // Must come before DeleteAll, which would otherwise empty whatever store a test had installed,
    // even one kept in a file.
    Engine::Store::SetCurrent(nullptr);
    Engine::Store::Current().DeleteAll();
    Engine::Settings::Clear();
    Engine::UrlOpener::ResetForTests();
    // Tests never start a browser.
    Engine::UrlOpener::SetMode(Engine::UrlOpener::Mode::Record);
    Engine::Renderer::ReleaseOwned();
    Engine::Renderer::SetCurrent(nullptr);
    Engine::Renderer::SetFactory(nullptr);
    Engine::PlayerWalker::instance.Reset();
    if (current) current->MakeCurrent();
}

} // namespace TestSupport
