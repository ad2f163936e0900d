#include "story/FoundCounter.h"

#include <algorithm>
#include <string>

std::string FoundCounter::Label(int32_t found, int32_t total) {
    return "Found " + std::to_string(found) + " of " + std::to_string(total);
}

void FoundCounter::Start() {
    shown_ = -1;
    Update();
}

void FoundCounter::Update() {
    const Engine::UseAction* u = use.Get();
    // More taken than the level has (a content fault): the counter stops at the total.
    const int32_t found = std::min(u ? u->pickedUp : 0, std::max(total, 0));
    if (found == shown_) return;
    shown_ = found;
    if (Engine::Text* t = text.Get()) t->text = Label(found, total);
}
