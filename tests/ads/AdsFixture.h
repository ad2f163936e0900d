#pragma once
// A world with the advert controller, stepped frame by frame. The test networks answer a load at the
// start of the next frame, so "created, one frame, one more frame" is a loaded interstitial.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/Singleton.h"
#include "audio/SoundManager.h"
#include "platform/ads/AdInterstitial.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/AdTestCard.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

class AdsFixture : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        TestSupport::UseMemoryStore(store);
    }
    void TearDown() override { TestSupport::ResetProcess(); }

    // As content builds it: the designer value set before the controller wakes.
    AdsManager* MakeController(const std::string& gameId = "b-game-under-test",
                               const std::string& objectName = "AdsManager") {
        Engine::World::Batch batch(world);
        auto* m = world.CreateGameObject(objectName)->AddComponent<AdsManager>();
        m->AdsGameId = gameId;
        return m;
    }

    // A controller whose first interstitial has had its answer, with the networks set as asked.
    AdsManager* SettledController(bool aReady, bool bReady) {
        ads().SetAReady(aReady);
        ads().SetBReady(bReady);
        AdsManager* m = MakeController();
        Frames(2);
        ads().TakeShown();
        return m;
    }

    Engine::AdSystem& ads() { return Engine::AdSystem::Of(world); }
    std::vector<std::string> Shown() { return ads().TakeShown(); }
    void Frames(int n = 1) { world.Frames(n, kDt); }
    int CardsOnScreen() {
        int n = 0;
        for (Engine::GameObject* go : world.AllObjects(false))
            if (go->GetComponent<Engine::AdTestCard>()) ++n;
        return n;
    }
    std::vector<std::string> TakeLines() {
        std::vector<std::string> out;
        for (auto& l : log->Take())
            out.push_back(l.text);
        return out;
    }

    Engine::Store store;
    Engine::World world;
    Engine::ScopedLogCapture log;
};
