/*
 * Builds the store link from base and ID on each click; an empty base only logs and leaves
 * storeURL as it was.
 */
#include "shape/ButtonRate.h"

#include "platform/core/Debug.h"
#include "platform/os/UrlOpener.h"

namespace Orevault::GUI {

void ButtonRate::OnRatingClicked() {
    if (storeAddress.empty()) {
        Engine::Debug::LogWarning("ButtonRate: no store address is set; nothing opens");
        return;
    }
    storeURL = storeAddress + googlePlayID;
    Engine::UrlOpener::Open(storeURL);
}

} // namespace Orevault::GUI
