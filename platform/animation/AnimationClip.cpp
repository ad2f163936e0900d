/*
 * Builds key curves in time order and reads values back from them. The authoring calls find or add
 * a node's track and insert one key in its place; Length and Sample rely on that order, taking the
 * last element as the latest key and searching by halving. Code that fills the public vectors
 * directly must keep them sorted too.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Equal times keep the order they were added in, so two middle keys at 2 s make a jump: just
// before 2 the curve heads for the first, and from 2 on it starts at the second.
template <class Key> void InsertSorted(std::vector<Key>& keys, Key key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, std::move(key));
}

// The index of the last key at or before `time`, for keys of at least two; -1 before the first.
template <class Key> int KeyBefore(const std::vector<Key>& keys, float time) {
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

} // namespace

// The reference points into `tracks` and holds only until another track is added.
AnimationTrack& AnimationClip::Track(const std::string& path) {
    for (AnimationTrack& t : tracks)
        if (t.path == path) return t;
    tracks.push_back({path, {}, {}, {}});
    return tracks.back();
}

AnimationClip& AnimationClip::Position(const std::string& path, float time, Vector3 value) {
    InsertSorted(Track(path).position, VectorKey{time, value});
    return *this;
}

AnimationClip& AnimationClip::Rotation(const std::string& path, float time, Vector3 e) {
    // Whole turns are lost in the quaternion: keys at 0 and 360 degrees about one axis stand
    // still, and 0 to 270 goes 90 degrees the other way.
    InsertSorted(Track(path).rotation, RotationKey{time, Quaternion::Euler(e.x, e.y, e.z)});
    return *this;
}

AnimationClip& AnimationClip::Scale(const std::string& path, float time, Vector3 value) {
    InsertSorted(Track(path).scale, VectorKey{time, value});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string functionName) {
    InsertSorted(events, AnimationEvent{time, std::move(functionName)});
    return *this;
}

// A late event lengthens the clip: keys up to 1 s and an event at 1.5 s give 1.5. An infinite time
// gives 0.
float AnimationClip::Length() const {
    float end = 0;
    for (const AnimationTrack& t : tracks) {
        if (!t.position.empty()) end = std::max(end, t.position.back().time);
        if (!t.rotation.empty()) end = std::max(end, t.rotation.back().time);
        if (!t.scale.empty()) end = std::max(end, t.scale.back().time);
    }
    if (!events.empty()) end = std::max(end, events.back().time);
    return std::isfinite(end) ? end : 0.0f;
}

// Needs at least one key; Animator::Pose skips empty curves before calling. Between keys at 1 s
// and 3 s, time 1.5 blends a quarter of the way.
Vector3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float time) {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    int i = KeyBefore(keys, time);
    const VectorKey &a = keys[i], &b = keys[i + 1];
    float span = b.time - a.time;
    return span > 0 ? Vector3::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

Quaternion AnimationClip::Sample(const std::vector<RotationKey>& keys, float time) {
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    int i = KeyBefore(keys, time);
    const RotationKey &a = keys[i], &b = keys[i + 1];
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1;
    Quaternion p = a.value, q = b.value;
    float dot = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    float s = dot < 0 ? -1.0f : 1.0f; // the shorter way round
    Quaternion r{p.x + (q.x * s - p.x) * t, p.y + (q.y * s - p.y) * t, p.z + (q.z * s - p.z) * t,
                 p.w + (q.w * s - p.w) * t};
    float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    // Between unit keys the blend's length stays above 0.7, so this is for keys near zero length
    // or NaN; the negated test is what catches NaN.
    if (!(n > 1e-8f)) return q;
    return {r.x / n, r.y / n, r.z / n, r.w / n};
}

} // namespace Engine
