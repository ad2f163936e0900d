/*
 * Joins page base and handle with nothing between them, so the base needs its closing slash; an
 * empty base opens nothing.
 */
#include "shape/ButtonFacebook.h"

#include "platform/core/Debug.h"
#include "platform/os/UrlOpener.h"

namespace Orevault::GUI {

void ButtonFacebook::OnFacebookClicked() {
    if (pageAddress.empty()) {
        Engine::Debug::LogWarning("ButtonFacebook: no page address is set; nothing opens");
        return;
    }
    Engine::UrlOpener::Open(pageAddress + facebookprofile);
}

} // namespace Orevault::GUI
