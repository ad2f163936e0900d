#pragma once
// Touch helpers for tests.
//
// TouchesText: the touch list of the current frame as one line, for tests to compare against: each
// finger as its id, its phase (B began, M moved, S stationary, E ended), * for the pointer's finger,
// and its position in whole bottom-left pixels ("10B*256,180 11M960,360").
//
// Fingers: queues fingers as the window backend reports them: every finger in the touch list, the
// first one down also the pointer with button 0. Ids are 0..7.
#include <cstdint>
#include <string>

#include "platform/core/Vector3.h"

namespace Engine {
class InputSystem;
}

namespace TestSupport {

std::string TouchesText();

struct Fingers {
    explicit Fingers(Engine::InputSystem& input) : in(input) {}
    void Down(int64_t id, Engine::Vector2 p);
    void Move(int64_t id, Engine::Vector2 by);
    void MoveTo(int64_t id, Engine::Vector2 p);
    void Up(int64_t id);

    Engine::InputSystem& in;
    int64_t pointer = -1;
    Engine::Vector2 at[8];
};

} // namespace TestSupport
