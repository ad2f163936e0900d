#pragma once
// A key-framed clip: position, rotation and scale curves on named nodes below the animated object,
// and events that call a named operation at a clip time. Content authors clips in code; a clip is
// shared (by shared pointer) between every object that plays it.
//
// Curves are linear between keys (rotations by normalised interpolation on the shorter arc) and hold
// their first and last key outside them. A node the clip does not move keeps what it has.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Transform;

struct VectorKey {
    float time; // seconds from the clip's start
    Vector3 value;
};
struct RotationKey {
    float time; // seconds
    Quaternion value;
};

// The curves of one node. `path` is the node's name below the animated object ("Hinge", or "Arm/Hand"
// for a deeper one; a single name is also looked for deeper down); empty is the animated object itself.
struct AnimationTrack {
    std::string path;
    std::vector<VectorKey> position; // local position, metres
    std::vector<RotationKey> rotation;
    std::vector<VectorKey> scale; // local scale
};

struct AnimationEvent {
    float time;               // seconds from the clip's start
    std::string functionName; // the operation the animator calls (see Animator::BindEvent)
};

class AnimationClip {
public:
    std::string name;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    static std::shared_ptr<AnimationClip> Make(std::string name, bool loop = false) {
        auto c = std::make_shared<AnimationClip>();
        c->name = std::move(name);
        c->loop = loop;
        return c;
    }
    // The track of `path`, added when there is none yet.
    AnimationTrack& Track(const std::string& path);
    // Authoring shorthands: one key on the node's curve. Rotation keys are Euler degrees.
    AnimationClip& Position(const std::string& path, float time, Vector3 value);
    AnimationClip& Rotation(const std::string& path, float time, Vector3 eulerDegrees);
    AnimationClip& Scale(const std::string& path, float time, Vector3 value);
    AnimationClip& Event(float time, std::string functionName);

    // Seconds: the last key or event. A clip of one pose has length 0.
    float Length() const;

    static Vector3 Sample(const std::vector<VectorKey>& keys, float time);
    static Quaternion Sample(const std::vector<RotationKey>& keys, float time);
};

} // namespace Engine
