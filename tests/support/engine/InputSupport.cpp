/*
 * Turns the frame's touch list into comparable text, and plays fingers into the input queue as
 * paired touch and mouse events.
 */
#include "tests/support/engine/InputSupport.h"

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace TestSupport {

std::string TouchesText() {
    std::string s;
    for (const Engine::Touch& t : Engine::Input::Touches()) {
        if (!s.empty()) s += ' ';
        // The phase's number indexes the letters, so their order must match the enum's; positions
        // are cut, not rounded (256.9 gives 256).
        s += std::to_string(t.id) + "BMSE"[static_cast<int>(t.phase)] + (t.pointer ? "*" : "") +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y));
    }
    return s;
}

void Fingers::Down(int64_t id, Engine::Vector2 p) {
    at[id] = p;
    if (pointer < 0) {
        pointer = id;
        in.QueuePointerMove(p);
        in.QueueMouseDown(0);
    }
    in.QueueTouchDown(id, p, id == pointer);
}

void Fingers::Move(int64_t id, Engine::Vector2 by) {
    MoveTo(id, at[id] + by);
}

void Fingers::MoveTo(int64_t id, Engine::Vector2 p) {
    at[id] = p;
    if (id == pointer) in.QueuePointerMove(p);
    in.QueueTouchMove(id, p);
}

void Fingers::Up(int64_t id) {
    if (id == pointer) {
        in.QueueMouseUp(0);
        // No finger still down inherits the pointer: with 0 and 1 down, lifting 0 leaves it free
        // until the next Down.
        pointer = -1;
    }
    in.QueueTouchUp(id, at[id]);
}

} // namespace TestSupport
