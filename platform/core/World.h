#pragma once
// The world: every loaded object, the frame loop in its one fixed order, time, timed sequences,
// delayed calls, removals and scene loads. Headless; backends only feed it input and draw it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SlotPool.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"

namespace Engine {

// The components of one listed kind (see ListedAs in Component.h) as their listed type, in the order the
// world gives them. Read it at once: a later change to the scene may rebuild what it points into.
template <class T> class ListedView {
public:
    explicit ListedView(const std::vector<Component*>& items) : items_(&items) {}
    class iterator {
    public:
        explicit iterator(const Component* const* at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(const_cast<Component*>(*at_)); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator& o) const { return at_ == o.at_; }
        bool operator!=(const iterator& o) const { return at_ != o.at_; }

    private:
        const Component* const* at_;
    };
    iterator begin() const { return iterator(items_->data()); }
    iterator end() const { return iterator(items_->data() + items_->size()); }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }

private:
    const std::vector<Component*>* items_;
};

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    std::vector<GameObject*> roots;
};

using SceneBuilder = std::function<void(World&)>;

// A background scene load. `progress` climbs to 0.9 while the scene is built, then the scene is
// activated at the end of a frame (when allowed) and `isDone` turns true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Numbers for the system types asked for by GetSystem, so each world can keep its answers by type.
int NewSystemKind();
template <class T> int SystemKindOf() {
    static const int kind = NewSystemKind();
    return kind;
}

// A piece of the engine that needs its own turn in the frame (tweens, input, UI events, audio, physics).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameBegin(World&) {}               // input state for this frame
    virtual void OnFixedStep(World&, double /*dt*/) {} // after FixedUpdate: physics step and its callbacks
    virtual void OnPreUpdate(World&) {}                // pointer presses reach UI buttons
    virtual void OnTweens(World&) {}
    virtual void OnRender(World&) {}
    virtual void OnFrameEnd(World&) {}
};

struct TimeState {
    double time = 0;      // game time, seconds (scaled)
    double realtime = 0;  // unscaled seconds since the world started
    double deltaTime = 0; // scaled duration of this frame (fixed step inside FixedUpdate)
    double unscaledDeltaTime = 0;
    double fixedTime = 0;
    double timeScale = 1; // set only through World::SetTimeScale, which keeps it finite and >= 0
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0; // a stall never becomes one huge step
    int maxFixedStepsPerFrame = 20;
    int targetFrameRate = -1;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Game code reaches the world it runs in through here (one world per process in the game,
    // one per fixture in tests). The newest living world is current.
    static World* Current();
    static World& Get();
    void MakeCurrent();

    // ---- objects
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Removal at the end of this frame, or `delaySeconds` of game time from now.
    void Destroy(Object* object, double delaySeconds = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    // Objects created inside a batch get Awake and OnEnable together when the outermost batch ends,
    // so a builder can set designer fields first.
    void BeginBatch();
    void EndBatch();
    class Batch {
    public:
        explicit Batch(World& w) : w_(w) { w_.BeginBatch(); }
        ~Batch() { w_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& w_;
    };

    // ---- look-ups (active objects, loaded scenes in load order, then survivors)
    // The first match in hierarchy order; with `includeInactive`, hidden objects count too.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Every object in hierarchy order; inactive ones too when asked.
    std::vector<GameObject*> AllObjects(bool includeInactive) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        if constexpr (ListedType<T>)
            if (!includeInactive) {
                ListedView<T> listed = Listed<T>();
                return listed.empty() ? nullptr : listed[0];
            }
        T* found = nullptr;
        VisitObjects(includeInactive, [&](GameObject* go) {
            if (T* c = go->GetComponent<T>(); c && (includeInactive || c->Enabled())) found = c;
            return found != nullptr;
        });
        return found;
    }
    // Calls `visit(GameObject*)` on every object in the order AllObjects gives, until it returns true
    // (then true is returned). Builds no list, so a look-up that stops early costs only the objects
    // before its match. `visit` must not add, remove or move objects.
    template <class F> bool VisitObjects(bool includeInactive, F&& visit) const {
        ++sceneWalks_;
        for (auto& s : scenes_)
            if (s->loaded)
                for (GameObject* r : s->roots)
                    if (VisitHierarchy(r, includeInactive, visit)) return true;
        for (GameObject* r : persistent_->roots)
            if (VisitHierarchy(r, includeInactive, visit)) return true;
        return false;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        if constexpr (ListedType<T>)
            if (!includeInactive) {
                ListedView<T> listed = Listed<T>();
                std::vector<T*> out;
                out.reserve(listed.size());
                for (T* c : listed)
                    out.push_back(c);
                return out;
            }
        std::vector<T*> out;
        for (GameObject* go : AllObjects(includeInactive))
            for (T* c : go->GetComponents<T>())
                if (includeInactive || c->Enabled()) out.push_back(c);
        return out;
    }
    // The enabled components of a listed type on active objects, in the order FindObjectsOfType gives
    // them (hierarchy order). Kept as components come, go and switch, and as objects move or switch:
    // a change marks the lists it touches, and the next read rebuilds those in one walk. A frame that
    // changes nothing reads them as they stand, with no walk and no allocation.
    template <ListedType T> ListedView<T> Listed() const {
        const int kind = ListedKindOf<T>();
        if (listedDirty_ & (uint64_t{1} << kind)) RebuildListed();
        return ListedView<T>(listed_[kind]);
    }
    // How many times the lists were rebuilt (a steady frame adds nothing).
    uint64_t ListedRebuilds() const { return listedRebuilds_; }
    // How many walks over every object were begun (VisitObjects, AllObjects and what is made of them:
    // look-ups by name, tag or type, the lists' rebuilds). A steady frame adds nothing.
    uint64_t SceneWalks() const { return sceneWalks_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Objects created since the world began; a frame that leaves it unchanged made none.
    uint64_t ObjectsCreated() const { return objectsCreated_; }

    // ---- frame loop
    void Frame(double realDeltaSeconds);
    void Frames(int count, double realDeltaSeconds) {
        for (int i = 0; i < count; ++i)
            Frame(realDeltaSeconds);
    }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    // The one way to change the time scale: 0 freezes game time (real-time waits and tweens go on); a
    // negative value reads as 0 and a NaN or infinity as 1.
    void SetTimeScale(double scale);

    // ---- scenes
    int RegisterScene(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(sceneList_.size()); }
    std::string SceneNameAt(int buildIndex) const;
    int SceneIndexOf(std::string_view name) const;
    // Replaces every loaded scene at the end of this frame. Unknown names or positions are logged and
    // ignored: the current scene stays.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    const Scene* ActiveScene() const { return activeScene_; }
    std::string ActiveSceneName() const { return activeScene_ ? activeScene_->name : std::string(); }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return scenes_; }
    const Scene& PersistentScene() const { return *persistent_; }
    // Runs after every scene load, once the new scene's objects are awake.
    std::function<void(const Scene&)> onSceneLoaded;

    // ---- systems
    // The first system that is a T, or null. Asked for many times a frame (every key read, every
    // layout), so each type's answer is kept until a system is added (systems are never removed).
    template <class T> T* GetSystem() const {
        const size_t kind = static_cast<size_t>(SystemKindOf<T>());
        SystemAnswer* kept = kind < kKeptSystemAnswers && !systemsGoing_ ? &systemAnswers_[kind] : nullptr;
        if (kept && kept->systems == systems_.size()) return static_cast<T*>(kept->system);
        T* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                found = t;
                break;
            }
        if (kept) *kept = {found, systems_.size()};
        return found;
    }
    template <class T, class... Args> T& GetOrAddSystem(Args&&... args) {
        if (T* t = GetSystem<T>()) return *t;
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }

    // ---- sequences and delayed calls (reached through Component)
    SequenceHandle StartSequence(Component* owner, Coroutine co);
    void StopSequence(SequenceHandle h);
    void StopSequencesOf(const Component* owner);
    bool IsSequenceRunning(SequenceHandle h) const;
    size_t RunningSequenceCount() const;
    SequenceHandle CurrentSequence() const { return currentSequence_; }
    Component* SequenceOwner(SequenceHandle h) const;
    void ScheduleInvoke(Component* owner, const std::string& name, double delay, std::function<void()> fn);
    void CancelInvoke(const Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string& name) const;

    // Runs `fn` as a callback of `owner`: a missing reference or other error inside it becomes one log
    // error line naming the component and its object, and the frame goes on.
    template <class F> void Guard(const Component* owner, const char* phase, F&& fn) {
        // The id, not the pointer, is kept: the callback may have removed its own component.
        ObjectId id = owner ? owner->Id() : ObjectId{};
        try {
            fn();
        } catch (const std::exception& e) {
            ReportFault(id, phase, e.what());
        } catch (...) {
            ReportFault(id, phase, "unknown error");
        }
    }
    void ReportFault(ObjectId owner, const char* phase, const char* what);

    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Sequence {
        Coroutine::Handle handle;
        Ref<Component> owner;
        bool running = false; // inside resume right now
        bool stopRequested = false;
    };
    struct Invocation {
        Ref<Component> owner;
        std::string name;
        double due;
        uint64_t frame;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct TimedDestroy {
        ObjectId id;
        double due;
    };

    void RunStarts();
    template <FramePhase Phase> void RunList();
    void RunSequences();
    void RunInvokes();
    void EndOfFrame();
    bool Resume(uint32_t index);
    void FinishSequence(uint32_t index);
    bool WaitOver(const WaitState& w) const;

    void AttachComponent(GameObject* go, Component* c);
    void CheckRequiredFields(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void SetComponentEnabled(Component* c, bool value);
    void QueueStart(Component* c);
    static void UpdateReady(Component* c) {
        c->ready_ = c->started_ && c->enabled_ && !c->destroying_ && c->gameObject_->activeInHierarchy_;
    }
    void RefreshActive(GameObject* go);
    void DestroyNow(Object* object);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void RemoveFromLists(Component* c);
    void MarkListed(const Component* c) {
        if (c->listedKind_ >= 0) listedDirty_ |= uint64_t{1} << c->listedKind_;
    }
    void MarkAllListed() { listedDirty_ = ~uint64_t{0}; }
    void RebuildListed() const;
    void CompactLists();
    void PerformSceneLoad();
    void AdvanceAsyncLoad();
    void UnloadAllScenes();
    Scene* BuildScene(int buildIndex, bool loaded);
    bool ValidIndex(int buildIndex, std::string_view what) const;
    void CollectHierarchy(GameObject* go, bool includeInactive, std::vector<GameObject*>& out) const;
    template <class F> static bool VisitHierarchy(GameObject* go, bool includeInactive, F& visit) {
        if (!includeInactive && !go->activeInHierarchy_) return false;
        if (visit(go)) return true;
        for (Transform* child : go->transform_.children_)
            if (VisitHierarchy(child->owner_, includeInactive, visit)) return true;
        return false;
    }
    Scene* SceneForNewRoot() const;
    void AddRoot(Scene* s, GameObject* go);
    void RemoveRoot(GameObject* go);

    TimeState time_;
    double fixedAccumulator_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    Scene* buildTarget_ = nullptr;
    std::vector<std::pair<std::string, SceneBuilder>> sceneList_;
    int pendingLoad_ = -1;
    struct AsyncLoad {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> staged;
        int steps = 0;
    };
    std::unique_ptr<AsyncLoad> asyncLoad_;

    std::vector<Component*> lists_[kCallbackLists];
    bool listsDirty_ = false;
    mutable std::vector<Component*> listed_[kMaxListedKinds];
    mutable uint64_t listedDirty_ = ~uint64_t{0};
    mutable uint64_t listedRebuilds_ = 0;
    mutable uint64_t sceneWalks_ = 0;
    std::vector<Ref<Component>> pendingStarts_, startsSpare_;
    int batchDepth_ = 0;
    std::vector<Ref<GameObject>> batchObjects_, batchSpare_;
    std::vector<ObjectId> destroyQueue_, destroySpare_;
    std::vector<TimedDestroy> timedDestroys_;

    SlotPool<Sequence, SequenceTag> sequences_;
    std::vector<SequenceHandle> runOrder_; // start order, so sequences resume in the order they began
    SequenceHandle currentSequence_;
    std::vector<Invocation> invocations_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    struct SystemAnswer {
        void* system = nullptr;      // a T* for the kind it is kept under
        size_t systems = ~size_t{0}; // how many systems there were when it was found
    };
    static constexpr size_t kKeptSystemAnswers = 32; // kinds beyond these are looked up each time
    mutable SystemAnswer systemAnswers_[kKeptSystemAnswers];
    bool systemsGoing_ = false; // the systems are being torn down: each look-up asks them again
    bool quitRequested_ = false;
    uint64_t objectsCreated_ = 0;
};

} // namespace Engine
