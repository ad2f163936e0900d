#pragma once
// The story mode as the gameplay scene holds it: a root named "StoryHouse" (inactive until the mode
// switch shows it). FIXME: a stand-in until the mode is built: it names the level and its Finish and
// Fail buttons end the level either way.
namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace Content {

Engine::GameObject* BuildStoryModeRoot(Engine::World& world);

} // namespace Content
