#pragma once
// The opening of the math and shape modes: the teacher walks across the schoolyard, in through the
// classroom door and up to the desk, and the objective dialogue opens there.
//
// "schoolEnv" is the school (yard, classroom, furniture, pupils, lights); "firstCutScene" holds the
// two cameras, the walking teacher and the volumes she meets: "classroomDoor" at the door (its tag
// holds "room": the view goes from the yard camera Cam1 to the classroom camera Cam2) and "classDesk"
// before the desk (its tag holds "class": she stops, "idle", and the dialogue opens). The in-level
// flow's OK hides both. A tap anywhere but on a button hurries her there.
namespace Engine {
class GameObject;
class World;
} // namespace Engine

class CutSceneWalker;
class FirsCutSceneManager;

namespace Content {

namespace SchoolCutSceneValues {
// The teacher walks straight along the school's +z axis, metres from the classroom's front wall.
inline constexpr float WalkFrom = -3.6f;   // in the yard
inline constexpr float WalkTo = 5.2f;      // before the teacher's desk
inline constexpr float WalkSpeed = 2.75f;  // metres per second: a brisk walk, 3.2 s in all
inline constexpr float HurrySpeed = 14.0f; // after a tap: at most 0.7 s to the desk
// Game seconds the whole walk takes when nobody taps; the dialogue opens a little before its end.
inline constexpr float WalkSeconds = (WalkTo - WalkFrom) / WalkSpeed;
// The same in frames of 1/60 s, rounded up: what a driver script waits after the level has loaded.
inline constexpr int WalkFrames60 = static_cast<int>(WalkSeconds * 60) + 1;
} // namespace SchoolCutSceneValues

struct SchoolCutScene {
    Engine::GameObject* firstCutScene = nullptr;
    Engine::GameObject* schoolEnv = nullptr;
    FirsCutSceneManager* manager = nullptr; // on the teacher, with her walker
    CutSceneWalker* walker = nullptr;
};

// With `play` false (a mode that opens without the school) both roots are made empty and hidden.
SchoolCutScene BuildSchoolCutScene(Engine::World& world, bool play);

} // namespace Content
