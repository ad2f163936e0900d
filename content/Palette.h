#pragma once
// The game's few colours. The same colour means the same thing on every screen: green goes on,
// orange goes back or pauses, grey is not yet open, the accent marks the thing to press next.
#include "platform/core/Color.h"

namespace Content::Palette {

inline constexpr Engine::Color Background = Engine::Color::Rgb255(255, 247, 230); // warm cream
inline constexpr Engine::Color Panel = Engine::Color::Rgb255(255, 255, 255);
inline constexpr Engine::Color Ink = Engine::Color::Rgb255(40, 40, 60); // text on light panels
inline constexpr Engine::Color InkOnColour = Engine::Color::Rgb255(255, 255, 255);
inline constexpr Engine::Color Go = Engine::Color::Rgb255(46, 125, 50);  // green, white text 5:1
inline constexpr Engine::Color Back = Engine::Color::Rgb255(191, 78, 0); // orange, white text 4.7:1
inline constexpr Engine::Color Locked = Engine::Color::Rgb255(120, 120, 130);
inline constexpr Engine::Color Accent = Engine::Color::Rgb255(21, 101, 192); // blue, white text 5.7:1
inline constexpr Engine::Color Math = Engine::Color::Rgb255(21, 101, 192);
inline constexpr Engine::Color Shape = Engine::Color::Rgb255(123, 31, 162);
inline constexpr Engine::Color Story = Engine::Color::Rgb255(0, 105, 92);
inline constexpr Engine::Color BarTrack = Engine::Color::Rgb255(220, 214, 200);

} // namespace Content::Palette
