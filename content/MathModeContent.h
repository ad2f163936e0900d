#pragma once
// The math quiz mode as the gameplay scene holds it: a root named "MathQuiz" (inactive until the mode
// switch shows it) with the level target, and under it "MathGame" (inactive until the opening
// dialogue's OK) with the three panels, the quiz, the title and the rating prompt.
namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace Content {

Engine::GameObject* BuildMathModeRoot(Engine::World& world);
// The object the in-level flow shows when the opening dialogue closes in math mode ("MathGame" under
// the root); null, with a log line, when `root` is not a math mode root.
Engine::GameObject* MathGameOf(Engine::GameObject* root);

} // namespace Content
