#pragma once
// The shape runner as the gameplay scene holds it: a root named "ShapeRunner" (inactive until the mode
// switch shows it) with the level target, and under it "ShapeGame" (inactive until the opening
// dialogue's OK) with the controller "GameController", the camera, the day light, the sound player and
// the runner's own panels.
namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace Content {

Engine::GameObject* BuildShapeModeRoot(Engine::World& world);
// "ShapeGame" under the root; null, with a log line, when `root` is not a shape mode root.
Engine::GameObject* ShapeGameOf(Engine::GameObject* root);

} // namespace Content
