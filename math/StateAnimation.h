#pragma once
// Stands in for an animation controller on the quiz's question and button groups until the engine has
// one: each named state is a short scale pop of the object, played by name as the quiz asks for it.
// FIXME: replace with the engine's animation controller once there is one; the state names stay.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Obrisk::MathGame {

class StateAnimation : public Engine::Component {
public:
    struct State {
        std::string name;
        float peakScale = 1.1f; // times the rest scale at the top of the pop
        float seconds = 0.2f;   // game time, out and back
    };
    std::vector<State> states; // designer-set

    void Awake() override;
    // Plays the state from its start (again, if it is playing). An unknown name is logged and ignored.
    void Play(const std::string& state);

    // The state played last, while it plays; empty otherwise.
    std::string PlayingState() const;
    int PlayCount() const { return playCount_; }

private:
    Engine::Vector3 rest_ = Engine::Vector3::One();
    std::string playing_;
    int playCount_ = 0;
};

} // namespace Obrisk::MathGame
