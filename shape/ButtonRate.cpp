#include "shape/ButtonRate.h"

#include "platform/Debug.h"
#include "platform/UrlOpener.h"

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
