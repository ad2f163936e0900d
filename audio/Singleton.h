#pragma once
// Lazily found-or-created shared component. Callers write Singleton<SoundManager>::Instance()->PlayEffect(c)
// from any screen without the scene having to wire the manager in.
//
// The answer is a Ref rather than a raw pointer: callers treat it as always present, and when it is
// not (after the manager was destroyed) using it throws MissingReferenceError, which the world turns
// into one log line at the callback boundary instead of a crash.
#include <atomic>
#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

template <class T> class Singleton : public Engine::Component {
public:
    static Engine::Ref<T> Instance() {
        // Once one has been torn down we are shutting down (or content lost the manager); making a
        // fresh one now would leave an orphan behind the teardown.
        if (applicationIsQuitting) {
            Engine::Debug::LogWarning("[Singleton] Instance '" + TypeName() +
                                      "' already destroyed on application quit. Won't create again - "
                                      "returning null.");
            return {};
        }

        std::lock_guard<std::mutex> guard(_lock);
        if (_instance) return _instance; // the common path: no scene walk per sound played

        Engine::World* world = Engine::World::Current();
        const std::string typeName = TypeName();
        if (!world) {
            Engine::Debug::LogError("[Singleton] No world is running, so no " + typeName +
                                    " can be found or created - returning null.");
            return {};
        }

        _instance = world->FindObjectOfType<T>();
        if (world->FindObjectsOfType<T>().size() > 1) {
            Engine::Debug::LogError("[Singleton] Something went really wrong  - there should never be more "
                                    "than 1 singleton! Reopening the scene might fix it.");
            return _instance;
        }

        if (!_instance) {
            Engine::GameObject* go = world->CreateGameObject("(singleton) " + typeName);
            // T's Awake runs inside AddComponent, under the lock: it must not ask for Instance() itself.
            _instance = go->AddComponent<T>();
            world->DontDestroyOnLoad(go);
            Engine::Debug::Log("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                               go->name + "' was created; it survives scene loads.");
        } else {
            Engine::Debug::Log("[Singleton] Using instance already created: " +
                               _instance.Get()->gameObject()->name);
        }
        return _instance;
    }

    // Each test runs its own world; the previous world's teardown destroyed the last T and set the
    // quitting flag, which would otherwise leak into the next test. Tests only.
    static void ResetForTests() {
        std::lock_guard<std::mutex> guard(_lock);
        _instance.Reset();
        applicationIsQuitting = false;
    }

    // A T that needs its own OnDestroy must call this one too.
    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static std::string TypeName() { return Engine::DemangledName(typeid(T)); }

    static inline Engine::Ref<T> _instance;
    static inline std::mutex _lock;
    // Read before taking the lock, so it is atomic even though every caller is on the main thread today.
    static inline std::atomic<bool> applicationIsQuitting{false};
};
