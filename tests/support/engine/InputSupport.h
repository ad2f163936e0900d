#pragma once
// The touch list of the current frame as one line, for tests to compare against: each finger as its
// id, its phase (B began, M moved, S stationary, E ended), * for the pointer's finger, and its
// position in whole bottom-left pixels ("10B*256,180 11M960,360").
#include <string>

namespace TestSupport {

std::string TouchesText();

} // namespace TestSupport
