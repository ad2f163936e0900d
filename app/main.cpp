#include <cstdio>

#include "platform/World.h"

int main() {
    Engine::World world;
    world.Frame(1.0 / 60);
    std::puts("headless core: empty scene ran one frame");
    return 0;
}
