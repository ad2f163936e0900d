#pragma once
// The math quiz's designer values in one place: the level targets, the time bar, the colours and the
// addresses its link buttons open.
#include <array>

#include "content/MenuValues.h"
#include "content/Scenes.h"
#include "platform/core/Color.h"

namespace Content::MathValues {

// Right answers that win each level. Level 1 takes about forty seconds for a child who answers in four;
// each level after asks a few more, deeper into the harder in-game levels.
inline constexpr std::array<int, kLevelsPerMode> TargetQuizScore = {10, 15, 20, 25, 30, 35, 40, 45, 50, 60};

// The full time bar. At the first in-game level it drains in 12 / 0.02 frames = 10 s without an answer;
// a wrong answer takes 12 / 5 = 2 of it (almost 2 s).
inline constexpr int timeTotalGame = 12;

// Background at rest and its flash after a right and a wrong answer. White bold text stays at 4.5:1 or
// better on each of them and on every colour in between (the content tests walk the blend).
inline constexpr Engine::Color NormalBackground = Engine::Color::Rgb255(21, 101, 192); // calm blue
inline constexpr Engine::Color GoodFlash = Engine::Color::Rgb255(27, 122, 52);         // green
inline constexpr Engine::Color FailFlash = Engine::Color::Rgb255(183, 28, 28);         // berry red

inline constexpr Engine::Color Card = Engine::Color::Rgb255(255, 255, 255);       // question cards
inline constexpr Engine::Color Ink = Engine::Color::Rgb255(40, 40, 60);           // text on cards and answers
inline constexpr Engine::Color TextOnBlue = Engine::Color::Rgb255(255, 255, 255); // labels on the background
inline constexpr Engine::Color AnswerFace = Engine::Color::Rgb255(255, 213, 79);  // the buttons to press
inline constexpr Engine::Color Marker = Engine::Color::Rgb255(255, 143, 0);       // under the "?" card
inline constexpr Engine::Color BarTrack = Engine::Color::Rgb255(13, 60, 120);
inline constexpr Engine::Color BarFill = Engine::Color::Rgb255(255, 213, 79);
inline constexpr Engine::Color BarHandle = Engine::Color::Rgb255(255, 255, 255);
inline constexpr Engine::Color GoodMarkInk = Engine::Color::Rgb255(27, 122, 52);  // on a white badge
inline constexpr Engine::Color WrongMarkInk = Engine::Color::Rgb255(183, 28, 28); // on a white badge
inline constexpr Engine::Color Neutral = Engine::Color::Rgb255(69, 90, 100);      // settings, later
inline constexpr Engine::Color NotYetOpen = Engine::Color::Rgb255(110, 110, 120); // grey, white text 5:1
inline constexpr Engine::Color NewBest = Engine::Color::Rgb255(255, 213, 79);
inline constexpr Engine::Color Dim = Engine::Color::Rgb255(30, 30, 50, 160); // under the rating prompt
inline constexpr Engine::Color Sparks = Engine::Color::Rgb255(255, 213, 79);

// Link buttons: the same addresses (settings) as the main menu's links.
inline constexpr MenuValues::Link SocialPage = MenuValues::SocialPage;
inline constexpr MenuValues::Link SocialApp{"links.fbApp", ""}; // no app link unless a build sets one
inline constexpr MenuValues::Link MoreGames = MenuValues::MoreGames;
inline constexpr MenuValues::Link StorePage = MenuValues::RateUs;

inline constexpr int RateUsAfterGameOvers = 30;

} // namespace Content::MathValues
