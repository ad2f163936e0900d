#pragma once
// The story house's effects, built by content: breakable vases, plates and a bedside lamp on the
// furniture (each shatters into its broken version when something thrown meets it hard enough), the
// jack-in-the-box on the kids' room toy box whose wind-up clip pops a burst of confetti (its animation
// event sets off the BoomBox), and, in a level whose opening shows the teacher in the kitchen, an
// opening shot in which a camera rig follows her in.
//
//   scene.effects = Content::BuildStoryEffects(world, parent, scene.level);
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Transform;
class World;
} // namespace Engine

class BoomBox;
class CameraFollowRotate;
class Destructible;

namespace Content {

struct StoryLevel;

struct StoryEffects {
    Engine::GameObject* root = nullptr;
    std::vector<Destructible*> breakables; // in the order of the designer table
    BoomBox* jackInTheBox = nullptr;
    Engine::Animator* jackAnimator = nullptr; // plays the wind-up with its "Explode" event
    CameraFollowRotate* openingRig = nullptr; // null when the level's opening has no walk
    Engine::GameObject* openingTeacher = nullptr;
};

// Builds the effects under `parent`. Call inside the scene's World::Batch, after the level is built
// (the opening shot goes into the level's cut scene).
StoryEffects BuildStoryEffects(Engine::World& world, Engine::Transform* parent, StoryLevel& level);

} // namespace Content
