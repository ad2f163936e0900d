#pragma once
// The game's icon as PNG files (48, 128 and 256 pixels), for installing: `game --write-icons DIR`.
#include <iosfwd>
#include <string>

namespace App {

// DIR/48.png, DIR/128.png, DIR/256.png; 0 on success, 1 (with the reason on `err`) otherwise.
int WriteIcons(const std::string& dir, std::ostream& err);

} // namespace App
