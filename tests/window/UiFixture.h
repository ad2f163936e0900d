#pragma once
// A world with a canvas, boxes placed by their bottom-left corner in reference units (pixels at the
// default 1280x720), and the UI laid out the way the renderer lays it out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/backend/sdl/FontAtlas.h"
#include "platform/backend/sdl/UiRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/engine/UiSupport.h"

namespace WindowTest {

using namespace Engine;

using TestSupport::PlaceBox;

// The DejaVu faces the game ships with, loaded once per test program.
inline Sdl::FontAtlas& SharedFont() {
    static Sdl::FontAtlas font;
    static bool loaded = [] {
        std::string error;
        bool ok = font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", error);
        if (!ok) ADD_FAILURE() << error;
        return ok;
    }();
    (void)loaded;
    return font;
}

class UiFixture : public ::testing::Test {
protected:
    World world;
    GameObject* canvas = nullptr;
    Sdl::UiBatch batch;

    void SetUp() override {
        TestSupport::ResetProcess(&world);
        world.GetOrAddSystem<InputSystem>();
        world.GetOrAddSystem<UiEventSystem>();
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    Image* Box(Transform* parent, const std::string& name, float x, float y, float w, float h, Color c) {
        GameObject* go = world.CreateGameObject(name, parent);
        PlaceBox(go, x, y, w, h);
        auto* img = go->AddComponent<Image>();
        img->color = c;
        return img;
    }
    Image* Box(const std::string& name, float x, float y, float w, float h, Color c) {
        return Box(&canvas->transform(), name, x, y, w, h, c);
    }
    Text* Label(Transform* parent, const std::string& name, const std::string& s, float x, float y, float w,
                float h, int size, TextAnchor align = TextAnchor::MiddleCenter) {
        GameObject* go = world.CreateGameObject(name, parent);
        PlaceBox(go, x, y, w, h);
        auto* t = go->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->alignment = align;
        t->raycastTarget = false;
        return t;
    }
    void Build(const InputField* focused = nullptr, double realtime = 0) {
        Sdl::UiRenderer ui(SharedFont());
        ui.Build(world, batch, focused, realtime);
    }
    // Names of the drawn elements of a kind, bottom first.
    std::vector<std::string> Order(Sdl::UiElement::Kind kind = Sdl::UiElement::Kind::Image) const {
        std::vector<std::string> out;
        for (const auto& e : batch.elements)
            if (e.kind == kind) out.push_back(e.source->name);
        return out;
    }
    // Area all drawn triangles cover, pixels² (tests that draw one element).
    double TotalArea() const;
};

inline double UiFixture::TotalArea() const {
    double area = 0;
    for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
        const auto& a = batch.vertices[i];
        const auto& b = batch.vertices[i + 1];
        const auto& c = batch.vertices[i + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

} // namespace WindowTest
