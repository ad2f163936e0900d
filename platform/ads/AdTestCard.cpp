#include "platform/ads/AdTestCard.h"

#include "platform/ads/AdSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Engine {

namespace {

// The card is the networks', not the game's, so it keeps its own few colours: white on this dark
// blue reads at about 15:1, white on the orange close button at 4.7:1.
constexpr Color kBlocker = Color::Rgb255(25, 25, 45);
constexpr Color kPanel = Color::Rgb255(45, 55, 90);
constexpr Color kInk = Color::Rgb255(255, 255, 255);
constexpr Color kClose = Color::Rgb255(191, 78, 0);

// Sets only position and size, leaving anchors and pivot at the component's defaults; the close
// button needs a corner anchor, so Open builds it by hand.
GameObject* Box(World& world, GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject* go = world.CreateGameObject(name, &parent->transform());
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return go;
}

Text* Label(World& world, GameObject* parent, const std::string& name, const std::string& text, Vector2 at,
            Vector2 size, int fontSize) {
    auto* t = Box(world, parent, name, at, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = true;
    t->color = kInk;
    t->alignment = TextAnchor::MiddleCenter;
    // Text must not catch presses, or one on the close button's caption would land on the text
    // instead of the button.
    t->raycastTarget = false;
    return t;
}

} // namespace

AdTestCard* AdTestCard::Open(World& world, const std::string& network, std::function<void()> onClosed) {
    AdSystem& ads = AdSystem::Of(world);
    if (AdTestCard* shown = ads.Card()) {
        Debug::LogWarning("Adverts: an advert of network " + shown->Network() +
                          " is already on screen; network " + network + "'s advert is not shown");
        // The refused caller's `onClosed` is dropped without being run, so null is the only sign
        // the caller gets.
        return nullptr;
    }
    GameObject* root = world.CreateGameObject("AdvertCard");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->overlay = true;
    auto* card = root->AddComponent<AdTestCard>();
    card->network_ = network;
    card->onClosed_ = std::move(onClosed);
    world.DontDestroyOnLoad(root);

    // The blocker covers the whole screen and takes every press that misses the close button.
    GameObject* blocker = world.CreateGameObject("AdvertBlocker", &root->transform());
    blocker->AddComponent<RectTransform>()->StretchToParent();
    auto* shade = blocker->AddComponent<Image>();
    shade->color = kBlocker;
    shade->raycastTarget = true;

    GameObject* panel = Box(world, root, "AdvertPanel", {0, 0}, {760, 360});
    panel->AddComponent<Image>()->color = kPanel;
    Label(world, panel, "AdvertTitle", "Advert", {0, 80}, {700, 110}, 80);
    Label(world, panel, "AdvertLabel", "Test advert \xE2\x80\x94 network " + network, {0, -60}, {700, 70},
          40);

    // Top right: the game puts no button in that corner of a full-screen advert's way.
    GameObject* close = world.CreateGameObject("CloseAdvert", &root->transform());
    auto* rect = close->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 1};
    rect->pivot = {1, 1};
    // Anchor and pivot are both the top right corner, so the negative offset moves the button
    // inward: margin 24 and size 128 make it cover 24 to 152 units from the top and right edges.
    rect->anchoredPosition = {-kCloseMargin, -kCloseMargin};
    rect->sizeDelta = {kCloseSize, kCloseSize};
    close->AddComponent<Image>()->color = kClose;
    auto* button = close->AddComponent<Button>();
    Ref<AdTestCard> self(card);
    button->onClick.AddListener([self] { self->Close(); }, "CloseAdvert");
    Label(world, close, "Label", "X", {0, 14}, {kCloseSize, 80}, 64);
    Label(world, close, "CloseText", "Close", {0, -40}, {kCloseSize, 36}, 26);

    ads.SetCard(card);
    ads.RecordShown(network);
    Debug::Log("Adverts: showing a test advert of network " + network);
    return card;
}

void AdTestCard::Close() {
    if (closed_) return;
    closed_ = true;
    gameObject()->SetActive(false); // out of the way of this frame's presses already
    world().Destroy(gameObject());
    Debug::Log("Adverts: the advert of network " + network_ + " was closed");
    // The game behind comes back to life before the network hears of the close.
    AdSystem& ads = AdSystem::Of(world());
    if (!ads.Card()) ads.SetCard(nullptr);
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) AdSystem::Deliver("advert closed", done);
}

} // namespace Engine
