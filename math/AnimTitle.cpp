/*
 * Runs an endless scale wave over the object's direct children. Enabling resets the letters and
 * starts a coroutine that queues two delayed tweens per letter, then waits out the pass. Disabling
 * ends both the coroutine and the tweens.
 */
#include "math/AnimTitle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace Obrisk::MathGame {

void AnimTitle::ResetLetters() {
    for (Engine::Transform* letter : transform().Children())
        letter->localScale = Engine::Vector3::One();
}

void AnimTitle::OnEnable() {
    ResetLetters();
    wave_ = StartCoroutine(Animate());
}

void AnimTitle::OnDisable() {
    StopCoroutine(wave_);
    // Killed where they stand; the next showing starts again from scale 1.
    for (Engine::Transform* letter : transform().Children())
        Engine::Tween::Kill(letter->gameObject());
}

Engine::Coroutine AnimTitle::Animate() {
    co_await Engine::Wait(kFirstWait);
    for (;;) {
        const int n = transform().ChildCount();
        for (int i = 0; i < n; ++i) {
            Engine::GameObject* letter = transform().GetChild(i)->gameObject();
            // Starts are 0.25 s apart, so letter index 2 dips at 0.5 s and springs back from 1.5
            // s, when its dip has ended.
            const float delay = static_cast<float>(i) * kLetterStep * 5;
            Engine::Tween::Scale(letter, Engine::Vector3::One() * kDipScale, kTweenSeconds)
                .SetDelay(delay)
                .SetEase(Engine::Ease::InBack);
            Engine::Tween::Scale(letter, Engine::Vector3::One(), kTweenSeconds)
                .SetDelay(delay + kTweenSeconds)
                .SetEase(Engine::Ease::OutBack);
        }
        // For eight letters the last tween ends at 1.75 + 2 = 3.75 s, inside the 4.6 s pass;
        // passes stay clear of each other up to 25 letters.
        co_await Engine::Wait(PassSeconds(n));
    }
}

} // namespace Obrisk::MathGame
