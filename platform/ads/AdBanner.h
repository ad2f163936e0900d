#pragma once
// A strip advert of network A for one ad unit, at a size and a place on the screen. The test network
// loads it (answering at the start of the next frame) but draws nothing: the game shows no banners.
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/core/Event.h"

namespace Engine {

class AdSystem;

// In density-independent pixels, as the network measures banners.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    constexpr bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AdBanner : public std::enable_shared_from_this<AdBanner> {
public:
    static std::shared_ptr<AdBanner> Create(const std::string& adUnitId, AdSize size, AdPosition position);

    Event loaded;
    StringEvent failedToLoad; // the network's message
    Event opened;             // the player tapped it and its page opened over the game
    Event closed;
    Event leftApplication;

    void Load(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Destroy();

    bool IsDestroyed() const { return destroyed_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    const std::optional<AdRequest>& LastRequest() const { return lastRequest_; }

private:
    AdBanner(std::string adUnitId, AdSize size, AdPosition position)
        : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}
    void Answer(unsigned serial, AdSystem& ads);

    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::optional<AdRequest> lastRequest_;
    unsigned serial_ = 0;
    bool loaded_ = false;
    bool destroyed_ = false;
};

} // namespace Engine
