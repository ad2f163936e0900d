/*
 * Answers the advert commands by reading or changing the world's AdSystem. AdvertCommand picks a
 * helper by the first word; two of them only talk to the AdSystem, while closing goes through
 * PressButton and so runs frames of the game. Errors come back as a failed CommandResult.
 */
#include "app/DriverAds.h"

#include "app/DriverUi.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/AdTestCard.h"
#include "platform/core/World.h"

namespace App {

namespace {

CommandResult ShownAdverts(Engine::World& world) {
    std::string list = "[";
    for (const std::string& network : Engine::AdSystem::Of(world).TakeShown()) {
        // Longer than the opening bracket means an object is already in, so the comma goes before
        // each one but the first; no adverts give `[]`.
        if (list.size() > 1) list += ",";
        list += JsonObject().Str("network", network).Build();
    }
    CommandResult r;
    r.fields.Raw("ads", list + "]");
    // The field is left out when nothing was dropped, so a reader must take its absence as zero.
    if (size_t dropped = Engine::AdSystem::Of(world).TakeDroppedShown()) r.fields.Num("dropped", dropped);
    return r;
}

CommandResult SetReady(Engine::World& world, const std::string& network, const std::string& value) {
    bool ready;
    // Only these exact lower-case words pass, though the network letter below may have either
    // case. Both checks come before their setter, so a failed command changes nothing.
    if (value == "true")
        ready = true;
    else if (value == "false")
        ready = false;
    else
        return CommandResult::Fail("ad-ready: expected true or false, found '" + value + "'");
    Engine::AdSystem& ads = Engine::AdSystem::Of(world);
    if (network == "A" || network == "a")
        ads.SetAReady(ready);
    else if (network == "B" || network == "b")
        ads.SetBReady(ready);
    else
        return CommandResult::Fail("ad-ready: expected network A or B, found '" + network + "'");
    return {};
}

// Through the hit test, as a finger on the close button.
CommandResult CloseAdvert(Engine::World& world, const std::function<void()>& runFrame) {
    // Checked first so the answer names the real cause, not a button that cannot be found.
    if (!Engine::AdSystem::Of(world).Card()) return CommandResult::Fail("ad-close: no advert is being shown");
    std::string pressed;
    // `false` matches by object name or bound operation, not by label. `pressed` is needed for the
    // call only; the answer does not use it.
    std::string error = PressButton(world, "CloseAdvert", false, pressed, runFrame);
    if (!error.empty()) return CommandResult::Fail("ad-close: " + error);
    return {};
}

} // namespace

CommandResult AdvertCommand(Engine::World& world, const std::vector<std::string>& words,
                            const std::function<void()>& runFrame) {
    // The words are indexed without a size check: `ad-ready` must arrive with both its arguments.
    const std::string& c = words[0];
    if (c == "ads") return ShownAdverts(world);
    if (c == "ad-ready") return SetReady(world, words[1], words[2]);
    if (c == "ad-close") return CloseAdvert(world, runFrame);
    return CommandResult::Fail("unknown command '" + c + "'");
}

} // namespace App
