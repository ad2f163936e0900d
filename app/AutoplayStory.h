#pragma once
// A demo player for the story house: from the main menu through a story level (or all ten in turn) to
// the level-complete screen, moving only as a player does through the driver's first-person commands
// (`look`, `hold W`, `key E`, `press`). It reads the game to plan, as a player reads the screen: the
// level's objects in guidance order, the walkable surface for its paths, the doors and their keys, and
// where the chaser is looking, so it waits or hides while the chaser would see it.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Animator;
class GameObject;
class MouseLook;
class World;
} // namespace Engine

namespace App {

struct Doorway; // a doorway of the house, as the demo walks through it

// What the chaser sees of a point, as its sight test does: within `radius` of the eye, within
// `halfAngle` degrees of its forward axis across the ground, and nothing in the straight line between.
struct ChaserEye {
    Engine::Vector3 position;
    Engine::Vector3 forward{0, 0, 1};
    float halfAngle = 60; // degrees
    float radius = 10;    // metres
};

// The first-person moves the demo is made of, on whatever first-person scene is running (the story
// house, or the demo rooms of `--scene FirstPersonDemo`).
class FirstPersonPilot {
public:
    FirstPersonPilot(Driver& driver, GameApp& app, std::ostream& out);

    // A walking, looking player is in the scene.
    bool Ready() const;
    Engine::Vector3 Feet() const;
    Engine::Vector3 Eye() const;

    // Turns the view onto `point` with one `look` (level when `level`: only the yaw follows the point).
    void Face(const Engine::Vector3& point, bool level = false);
    // Walks the walkable surface until the feet are within `within` metres of `goal` across the ground.
    // `check` runs before each step; a false from it ends the walk (false) at once. False too when the
    // goal cannot be reached or the walk stops making headway.
    bool WalkTo(const Engine::Vector3& goal, float within, const std::function<bool()>& check = {});
    // One step towards `goal` along the surface: faces the next corner and walks at most `seconds`
    // (running when `run`). False when there is no way on.
    bool Step(const Engine::Vector3& goal, float within, double seconds, bool run = false);
    // Walks up to `object`, looks at it until the grab control shows and presses it. True once taken.
    bool Collect(Engine::GameObject* object, const std::function<bool()>& check = {});
    // Walks up to `object`, looks at it and presses the interact key until it is carried.
    bool PickUp(Engine::GameObject* object, const std::function<bool()>& check = {});
    // Looks at `point` and presses the interact key: the carried object flies off.
    bool Throw(const Engine::Vector3& point);

    // The object the crosshair rests on now (the first collider the centre-of-view ray meets within
    // `reach` metres), or null.
    Engine::GameObject* UnderCrosshair(float reach) const;
    // Where to look at an object: the middle of its collider, else its position.
    static Engine::Vector3 AimPoint(const Engine::GameObject& object);
    // Whether `eye` sees `point` (the player's chest there) with nothing in between; the colliders of
    // `ignore` (the chaser) and of the player do not block.
    bool Sees(const ChaserEye& eye, const Engine::Vector3& point, const Engine::GameObject* ignore) const;
    // Whether something solid the walkable surface does not know of (an open door's leaf, a box on the
    // floor) stands in the straight walk from `from` to `to`; the colliders of `ignore` do not count.
    bool Blocked(const Engine::Vector3& from, const Engine::Vector3& to,
                 const Engine::GameObject* ignore) const;

    long long framesWalked = 0; // frames spent walking, for the summary
    bool verbose = true;        // say each walk and look
    bool hurry = false;         // walks run

    Driver& driver() { return driver_; }
    CommandResult Run(std::vector<std::string> words);
    void Frames(long long n);

private:
    Engine::MouseLook* Look() const;
    bool SeesPoint(const ChaserEye& eye, const Engine::Vector3& target,
                   const Engine::GameObject* ignore) const;

    Driver& driver_;
    GameApp& app_;
    std::ostream& out_;
    float remaining_ = 0; // metres along the way to the goal, as the last step planned it
};

class AutoplayStory {
public:
    AutoplayStory(Driver& driver, GameApp& app, std::ostream& out);

    // 0 when the level-complete screen shows (with `allLevels`, that of level 10 after all ten from
    // options.level); 1 when the game got stuck, the player was caught too often, or the game closed.
    int PlayStory(const AutoplayOptions& options, bool allLevels);

    // Game seconds each completed level took (its winning play), in the order played.
    const std::vector<double>& levelSeconds() const { return levelSeconds_; }
    // Plays the chaser ended, over all levels.
    int timesCaught() const { return caught_; }

private:
    enum class Outcome { Complete, Failed, Stuck };

    CommandResult Run(std::vector<std::string> words);
    bool Ok(std::vector<std::string> words);
    bool Active(const std::string& name);
    bool Press(const std::string& name, const std::string& why);
    void CloseAdverts();
    template <class F> bool WaitFor(F done, long long atMost);
    bool OutOfFrames() const;

    bool StartLevel(int level);
    Outcome PlayLevel(int level);
    // One object of the level's list, by what it is: collected, carried (and binned when it is the key
    // object), a key walked over, or a place walked to.
    bool Handle(Engine::GameObject* object, bool keyObject);
    // The level's last ways to end: the wall switch, or something thrown at the chaser.
    bool EndByButton();
    bool EndByThrow();
    bool Deliver(Engine::GameObject* carried, Engine::GameObject* bin);
    Engine::GameObject* Carried() const;

    // One stretch of a planned way: a walk within a room, or through a doorway.
    struct Leg {
        Engine::Vector3 to;
        std::shared_ptr<const Doorway> door; // for a stretch through a doorway
    };
    // The shortest way from `from` to `goal` over the rooms and the doorways that are not locked.
    bool Plan(const Engine::Vector3& from, const Engine::Vector3& goal, std::vector<Leg>& legs) const;
    bool Through(const Leg& leg, const Engine::Vector3& before);
    // Walks to `goal`, first fetching the key of a locked door on the way and keeping out of the
    // chaser's sight. False when the walk failed or the level ended meanwhile.
    bool Go(const Engine::Vector3& goal, float within, int depth = 0);
    // Before each step: true to walk on; false when the level ended. Waits or hides while the chaser
    // would see the next stretch.
    bool Safe(const Engine::Vector3& goal);
    bool Hide();
    // The chaser has seen the player: it runs at them, or makes for where it saw them last.
    bool Chased() const;
    std::vector<ChaserEye> ChaserSoon() const;
    // The way the chaser walks from here: its planned corners, then its next patrol points.
    std::vector<Engine::Vector3> ChaserWay() const;
    // Whether the chaser would see `point` from any of `eyes`; with `margin`, by a little more than it does.
    bool Exposed(const Engine::Vector3& point, const std::vector<ChaserEye>& eyes, bool margin = true) const;
    Engine::GameObject* Chaser() const;

    // The level's goal, as the objective panel shows it, mentions `word` (lower case).
    bool Wants(const std::string& word) const;
    bool LevelOver() const;
    bool Completed() const;
    bool Failed() const;

    Driver& driver_;
    GameApp& app_;
    std::ostream& out_;
    FirstPersonPilot pilot_;
    AutoplayOptions options_;
    uint64_t levelStartFrame_ = 0;
    std::vector<double> levelSeconds_;
    int waits_ = 0, hides_ = 0;
    int tries_ = 0;         // failed plays of this level so far
    int caught_ = 0;        // failed plays of all levels
    bool wary_ = true;      // away from a chaser that comes near, not only from its sight
    double warySince_ = -1; // game time the demo began to wait or hide, or -1
    bool detoured_ = false; // went round a chaser that stood in the way, since the way was last clear
    bool creeping_ = false; // up behind the chaser for a throw: near it is where the player means to be
    int going_ = 0;         // Go calls under way: a walk that can be planned again
    std::string objective_;
};

} // namespace App
