#include "tests/support/engine/InputSupport.h"

#include "platform/input/Input.h"

namespace TestSupport {

std::string TouchesText() {
    std::string s;
    for (const Engine::Touch& t : Engine::Input::Touches()) {
        if (!s.empty()) s += ' ';
        s += std::to_string(t.id) + "BMSE"[static_cast<int>(t.phase)] + (t.pointer ? "*" : "") +
             std::to_string(static_cast<int>(t.position.x)) + "," +
             std::to_string(static_cast<int>(t.position.y));
    }
    return s;
}

} // namespace TestSupport
