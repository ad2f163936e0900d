// Operations bound through a reference: bound and event arguments reach the operation, and a gone
// target turns the call into nothing (no throw, no log line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Bind.h"
#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/World.h"

using namespace Engine;

namespace {

// Writes the arguments into the text of a call, so one comparison of the list checks order and
// values together.
class Target : public Component {
public:
    std::vector<std::string> calls;
    void Poke() { calls.push_back("Poke"); }
    void Pick(int level) { calls.push_back("Pick " + std::to_string(level)); }
    void Named(int slot, const std::string& name) { calls.push_back(std::to_string(slot) + " " + name); }
};

class Derived : public Target {};

// Bind may leave the tail of the parameter list open for the event to fill: with 2 bound,
// Invoke("Ada") ends up as Named(2, "Ada") and logs "2 Ada".
TEST(BindTest, BoundArgumentsComeFirstThenTheEventsOwn) {
    World world;
    auto* t = world.CreateGameObject("T")->AddComponent<Target>();
    Event pressed;
    StringEvent edited;
    pressed.AddListener(Bind(t, &Target::Poke));
    pressed.AddListener(Bind(t, &Target::Pick, 4));
    edited.AddListener(Bind(Ref<Target>(t), &Target::Named, 2));
    pressed.Invoke();
    edited.Invoke("Ada");
    EXPECT_EQ(t->calls, (std::vector<std::string>{"Poke", "Pick 4", "2 Ada"}));
}

// The reference is to Derived while the member pointer belongs to Target, so Bind has to accept
// two different classes here.
TEST(BindTest, AnOperationOfABaseClassIsCalledOnTheDerivedTarget) {
    World world;
    auto* d = world.CreateGameObject("D")->AddComponent<Derived>();
    auto call = Bind(Ref<Derived>(d), &Target::Poke);
    call();
    EXPECT_EQ(d->calls, std::vector<std::string>{"Poke"});
}

TEST(BindTest, OnceTheTargetIsGoneTheCallDoesNothing) {
    World world;
    GameObject* go = world.CreateGameObject("T");
    auto* t = go->AddComponent<Target>();
    int others = 0;
    Event pressed;
    pressed.AddListener(Bind(t, &Target::Pick, 1));
    pressed.AddListener([&others] { ++others; });
    // From here t dangles, so the checks look only at the other listener and the log.
    world.DestroyImmediate(go);
    // Capture starts after the removal, so the log check covers the Invoke alone.
    ScopedLogCapture log;
    EXPECT_NO_THROW(pressed.Invoke());
    EXPECT_EQ(others, 1) << "the listeners after it still run";
    EXPECT_TRUE(log->Lines().empty());
}

} // namespace
