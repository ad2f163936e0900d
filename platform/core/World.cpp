/*
 * Owns the objects, scenes, timed sequences and delayed calls of one running game and drives them
 * frame by frame. Frame advances the clock, calls components phase by phase through the
 * per-callback lists, and leaves queued removals, list compaction and scene switches to
 * EndOfFrame, after the phase walks. Objects created inside a batch are collected and woken by the
 * outermost EndBatch. Since callbacks can create or destroy objects, the code mostly holds Refs,
 * ids and indices across them and sets its state flags before calling out. g_current is the
 * process-wide world that the free functions in detail read.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

#include "platform/core/Debug.h"
#include "platform/core/RequiredFields.h"

namespace Engine {

int NewSystemKind() {
    static std::atomic<int> next{0};
    return next++;
}

namespace {
World* g_current = nullptr;
// Every living world, oldest first: when the current one ends, the newest survivor takes over, in
// whatever order worlds end.
std::vector<World*>& LivingWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

// A queue that is worked through while callbacks may add to it: what it holds moves out as a batch,
// and the queue takes the spare's storage. The batch's storage becomes the spare again once done, so
// neither allocates from frame to frame (a batch begun inside another's callbacks finds no spare).
template <class T> std::vector<T> TakeQueued(std::vector<T>& queue, std::vector<T>& spare) {
    std::vector<T> batch = std::move(spare);
    batch.clear();
    batch.swap(queue);
    return batch;
}
template <class T> void GiveBack(std::vector<T>& batch, std::vector<T>& spare) {
    batch.clear();
    if (batch.capacity() > spare.capacity()) spare.swap(batch);
}
} // namespace

World::World() {
    LivingWorlds().push_back(this);
    // Room for the sequences a busy screen runs at once, so starting one mid-frame does not allocate.
    sequences_.Reserve(64);
    runOrder_.reserve(64);
    g_current = this;
    // Kept outside scenes_, which is why UnloadAllScenes leaves its objects alone.
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->loaded = true;
    // Until a scene is loaded, objects live in an empty unnamed scene.
    auto initial = std::make_unique<Scene>();
    initial->loaded = true;
    activeScene_ = initial.get();
    scenes_.push_back(std::move(initial));
}

World::~World() {
    // Teardown still calls OnDisable / OnDestroy, as quitting the game does.
    for (int pass = 0; pass < 8 && !objects_.empty(); ++pass) {
        // Each pass gathers the roots as Refs, because an OnDestroy may remove a root further down
        // the list or create new objects; the new ones are picked up by the next pass, up to eight
        // in all.
        std::vector<Ref<GameObject>> roots;
        for (auto& s : scenes_)
            for (GameObject* r : s->roots)
                roots.emplace_back(r);
        for (GameObject* r : persistent_->roots)
            roots.emplace_back(r);
        if (asyncLoad_ && asyncLoad_->staged)
            for (GameObject* r : asyncLoad_->staged->roots)
                roots.emplace_back(r);
        for (auto& r : roots)
            if (GameObject* go = r.Get()) DestroyObjectNow(go);
    }
    for (uint32_t i = 0; i < sequences_.Size(); ++i)
        if (sequences_.IsLive(i) && sequences_[i].handle) sequences_[i].handle.destroy();
    objects_.clear();
    std::erase(LivingWorlds(), this);
    if (g_current == this) g_current = LivingWorlds().empty() ? nullptr : LivingWorlds().back();
    systemsGoing_ = true; // a system's destructor that asks for another finds only those still there
}

World* World::Current() {
    return g_current;
}

World& World::Get() {
    if (!g_current) throw MissingReferenceError("no world is running");
    return *g_current;
}

void World::MakeCurrent() {
    g_current = this;
}

// ---------------------------------------------------------------------------------------------
// Objects

Scene* World::SceneForNewRoot() const {
    return buildTarget_ ? buildTarget_ : activeScene_;
}

void World::AddRoot(Scene* s, GameObject* go) {
    go->scene_ = s;
    if (s) s->roots.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    MarkAllListed();
    if (Scene* s = go->scene_) std::erase(s->roots, go);
    go->scene_ = nullptr;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    ++objectsCreated_;
    go->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    bool parentActive;
    if (parent) {
        go->transform_.parent_ = parent;
        parent->AddChild(&go->transform_);
        parentActive = parent->gameObject()->activeInHierarchy_;
    } else {
        Scene* s = SceneForNewRoot();
        AddRoot(s, go);
        parentActive = s && s->loaded;
    }
    go->activeInHierarchy_ = parentActive && go->activeSelf_;
    // Inside a batch the object is noted even before it has a component; AttachComponent adds it
    // again for each one, and EndBatch copes with the repeats through the flags on the components.
    if (batchDepth_ > 0) batchObjects_.emplace_back(go);
    return go;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Debug::LogError("Instantiate: the template '" + t.name + "' is empty; nothing was created");
        return nullptr;
    }
    // Holds back Awake until the hierarchy is complete and parented, so the callbacks see their
    // final place in the tree.
    Batch batch(*this);
    GameObject* root = nullptr;
    try {
        root = t.build(*this);
    } catch (const std::exception& e) {
        Debug::LogError("Instantiate: building the template '" + t.name + "' failed: " + e.what());
    }
    if (root && parent) root->transform().SetParent(parent, false);
    return root;
}

GameObject* World::Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    Batch batch(*this); // position before Awake, as a placed copy expects
    // The inner batch ends while the outer one is still open, so it wakes nothing and the position
    // set below is in place first.
    GameObject* root = Instantiate(t, parent);
    if (root) {
        root->transform().SetPosition(position);
        root->transform().SetRotation(rotation);
    }
    return root;
}

void World::BeginBatch() {
    ++batchDepth_;
}

void World::EndBatch() {
    // Batches nest by depth: opening two and closing one takes the depth from 2 to 1 and returns
    // here; only the outermost close, at 0, does the work.
    if (--batchDepth_ > 0) return;
    std::vector<Ref<GameObject>> created = TakeQueued(batchObjects_, batchSpare_);
    // Designer references are reported before anything runs, shown or not, once per component.
    for (auto& ref : created)
        if (GameObject* go = ref.Get())
            for (size_t i = 0; i < go->components_.size(); ++i)
                CheckRequiredFields(go->components_[i].get());
    for (auto& ref : created) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i)
            ActivateComponent(go->components_[i].get());
    }
    GiveBack(created, batchSpare_);
}

void World::CheckRequiredFields(Component* c) {
    if (c->fieldsChecked_ || c->destroying_) return;
    c->fieldsChecked_ = true;
    RequiredFields fields;
    c->RequireFields(fields);
    for (const std::string& field : fields.Missing())
        Debug::LogWarning(DemangledName(typeid(*c)) + " on '" + c->gameObject()->name + "': '" + field +
                          "' is not set");
}

void World::AttachComponent(GameObject* go, Component* c) {
    MarkListed(c);
    // callbacks_ has one bit per callback list: a value of 5 puts the component in lists 0 and 2.
    // listIndex_ remembers the position in each, which lets RemoveFromLists clear the entry
    // without a search.
    for (int k = 0; k < kCallbackLists; ++k) {
        if (c->callbacks_ & (1u << k)) {
            c->listIndex_[k] = static_cast<int32_t>(lists_[k].size());
            lists_[k].push_back(c);
        }
    }
    if (batchDepth_ > 0)
        batchObjects_.emplace_back(go);
    else if (go->activeInHierarchy_)
        ActivateComponent(c);
}

// Brings a component up in order: Awake once in its life, OnEnable when it is enabled on an active
// object, then a queued Start. The Ref is tested after each callback because the callback may have
// destroyed the component, and c would then dangle.
void World::ActivateComponent(Component* c) {
    Ref<Component> ref(c);
    if (c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
        if (!ref || c->destroying_) return;
    }
    if (c->enabled_ && !c->enableCalled_ && c->gameObject_->activeInHierarchy_) {
        // enableCalled_ pairs the two callbacks: OnDisable is sent only after an OnEnable, and
        // setting the flag first keeps a nested activation from sending a second one.
        c->enableCalled_ = true;
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
        if (!ref) return;
        QueueStart(c);
    }
}

void World::DeactivateComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Ref<Component> ref(c);
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
        if (!ref) return;
    }
    // Losing the active object ends the component's sequences, even for a component that was
    // already disabled and had no OnDisable to run.
    StopSequencesOf(c);
}

// Switches a single component. Unlike deactivating its object, disabling leaves its timed
// sequences running, since neither this method nor RunSequences stops them because of enabled_.
void World::SetComponentEnabled(Component* c, bool value) {
    if (c->enabled_ == value) return;
    c->enabled_ = value;
    MarkListed(c);
    UpdateReady(c);
    if (!c->awoken_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) return;
    if (value && !c->enableCalled_) {
        c->enableCalled_ = true;
        Ref<Component> ref(c);
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
        if (ref) QueueStart(c);
    } else if (!value && c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void World::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
}

// Recomputes activity below root in two stages: the walk settles the flags of the whole subtree,
// then the callbacks run, so an OnDisable or Awake that looks at another object in it sees the new
// state. Deactivations go first.
void World::RefreshActive(GameObject* root) {
    std::vector<Ref<GameObject>> activated, deactivated;
    auto walk = [&](auto&& self, GameObject* go, bool parentActive, bool force) -> void {
        bool now = parentActive && go->activeSelf_ && !go->destroying_;
        bool changed = now != go->activeInHierarchy_;
        if (changed) {
            go->activeInHierarchy_ = now;
            (now ? activated : deactivated).emplace_back(go);
        }
        // The force flag, true only for root, checks root's children even when root itself is
        // unchanged; below that, an unchanged object ends its branch.
        if (!changed && !force) return; // children only depend on this object's state
        for (Transform* child : go->transform_.children_)
            self(self, child->owner_, now, false);
    };
    Transform* parent = root->transform_.parent_;
    // A root depends on its scene: in a staged scene loaded is false, so its objects stay inactive
    // whatever their own flag says.
    bool parentActive = parent ? parent->owner_->activeInHierarchy_ : (root->scene_ && root->scene_->loaded);
    walk(walk, root, parentActive, true);
    if (!activated.empty() || !deactivated.empty()) MarkAllListed();

    for (auto& ref : deactivated) {
        GameObject* go = ref.Get();
        if (!go) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            UpdateReady(go->components_[i].get());
            DeactivateComponent(go->components_[i].get());
        }
    }
    for (auto& ref : activated)
        if (GameObject* go = ref.Get())
            for (auto& c : go->components_)
                UpdateReady(c.get());
    for (auto& ref : activated) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy_) continue;
        if (batchDepth_ > 0) {
            batchObjects_.push_back(ref);
            continue;
        }
        for (size_t i = 0; i < go->components_.size(); ++i)
            ActivateComponent(go->components_[i].get());
    }
}

// Only queues the id; the removal happens in EndOfFrame, so the object lasts for the rest of the
// frame. An id queued twice resolves to nothing the second time. The delay counts scaled time: at
// a time scale of 0.5, 2 seconds take 4 real ones, and at 0 it stands still.
void World::Destroy(Object* object, double delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0)
        timedDestroys_.push_back({object->Id(), time_.time + delaySeconds});
    else
        destroyQueue_.push_back(object->Id());
}

void World::DestroyImmediate(Object* object) {
    if (object) DestroyNow(object);
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// Removes a whole subtree in stages: mark, OnDisable, OnDestroy, unlink, free. Marking all of it
// first makes a nested call on any of these objects return at once, so the raw pointers in subtree
// are not freed under the loops while callbacks run.
void World::DestroyObjectNow(GameObject* go) {
    if (go->destroying_) return;
    MarkAllListed();
    std::vector<GameObject*> subtree;
    CollectHierarchy(go, true, subtree);
    for (GameObject* g : subtree)
        g->destroying_ = true;
    // Every OnDisable before any OnDestroy, parents first, as the removal of a whole tree expects.
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                Guard(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            StopSequencesOf(c);
            // A component whose Awake never ran, as on an object that was never active, gets no
            // OnDestroy either.
            if (c->awoken_ && !c->destroying_) {
                c->destroying_ = true;
                Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            c->destroying_ = true;
            c->ready_ = false;
            RemoveFromLists(c);
        }
    if (go->transform_.parent_)
        go->transform_.Detach();
    else
        RemoveRoot(go);
    // Freed in reverse, children before parents. The gap in objects_ is filled by the last entry:
    // removing index 3 of 10 moves entry 9 to 3 and updates its storageIndex_. holder delays the
    // destructor until the vector is consistent again.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        g->transform_.children_.clear();
        size_t idx = g->storageIndex_;
        std::unique_ptr<GameObject> holder = std::move(objects_[idx]);
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->storageIndex_ = idx;
        }
        objects_.pop_back();
        holder.reset();
    }
}

// Follows the same callback order for one component, testing the Ref after each callback. Its
// object and the sibling components stay; the final erase frees c, so nothing may use it
// afterwards.
void World::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    Ref<Component> ref(c);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [c] { c->OnDisable(); });
        if (!ref) return;
    }
    StopSequencesOf(c);
    c->destroying_ = true;
    c->ready_ = false;
    MarkListed(c);
    if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!ref) return;
    RemoveFromLists(c);
    auto& comps = c->gameObject_->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void World::RemoveFromLists(Component* c) {
    // Entries are nulled rather than erased, because a RunList walk may be in the middle of the
    // list and erasing would shift the components it has yet to reach. CompactLists closes the
    // gaps later.
    for (int k = 0; k < kCallbackLists; ++k) {
        if (c->listIndex_[k] >= 0) {
            lists_[k][static_cast<size_t>(c->listIndex_[k])] = nullptr;
            c->listIndex_[k] = -1;
            listsDirty_ = true;
        }
    }
}

void World::CompactLists() {
    for (int k = 0; k < kCallbackLists; ++k) {
        auto& list = lists_[k];
        // Order is kept while indices shift: A, null, C becomes A, C, and C's listIndex_ goes from
        // 2 to 1. This must not happen during a RunList walk, whose index would then skip
        // components.
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->listIndex_[k] = static_cast<int32_t>(i);
    }
    listsDirty_ = false;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform_.Root()->owner_;
    if (root->scene_ == persistent_.get()) return;
    RemoveRoot(root);
    AddRoot(persistent_.get(), root);
    MarkAllListed();
    // The persistent scene counts as loaded, so a tree taken from a staged scene can become active
    // here.
    RefreshActive(root);
}

// ---------------------------------------------------------------------------------------------
// Look-ups

void World::CollectHierarchy(GameObject* go, bool includeInactive, std::vector<GameObject*>& out) const {
    // Nothing below an inactive object can be active, so the branch ends here. Otherwise parents
    // come before their children, in sibling order.
    if (!includeInactive && !go->activeInHierarchy_) return;
    out.push_back(go);
    for (Transform* child : go->transform_.children_)
        CollectHierarchy(child->owner_, includeInactive, out);
}

void World::RebuildListed() const {
    // One bit per kind, so a single walk refills just the lists marked stale and the others keep
    // their contents. The refilled lists hold enabled components on active objects, in the order
    // VisitObjects walks.
    const uint64_t dirty = listedDirty_;
    for (int k = 0; k < kMaxListedKinds; ++k)
        if (dirty & (uint64_t{1} << k)) listed_[k].clear(); // keeps its storage
    VisitObjects(false, [&](GameObject* go) {
        for (const auto& c : go->components_)
            if (c->listedKind_ >= 0 && (dirty & (uint64_t{1} << c->listedKind_)) && c->enabled_ &&
                !c->destroying_)
                listed_[c->listedKind_].push_back(c.get());
        return false;
    });
    listedDirty_ = 0;
    ++listedRebuilds_;
}

std::vector<GameObject*> World::AllObjects(bool includeInactive) const {
    ++sceneWalks_;
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& s : scenes_)
        if (s->loaded)
            for (GameObject* r : s->roots)
                CollectHierarchy(r, includeInactive, out);
    for (GameObject* r : persistent_->roots)
        CollectHierarchy(r, includeInactive, out);
    return out;
}

// The first name may match any object the walk reaches, and the rest of the path is followed
// downwards from there. With Panel/Title, a Panel that has no Title is passed over and the search
// goes on to the next Panel.
GameObject* World::Find(std::string_view nameOrPath, bool includeInactive) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    VisitObjects(includeInactive, [&](GameObject* go) {
        if (go->name != first) return false;
        if (slash == std::string_view::npos) {
            found = go;
        } else {
            Transform* t = go->transform_.Find(nameOrPath.substr(slash + 1));
            if (t && (includeInactive || t->owner_->activeInHierarchy_)) found = t->owner_;
        }
        return found != nullptr;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitObjects(false, [&](GameObject* go) {
        if (go->tag == tag) found = go;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* go : AllObjects(false))
        if (go->tag == tag) out.push_back(go);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The frame. This is the one place the order is written:
//   time -> input -> Start (pending) -> fixed steps (FixedUpdate, physics, contacts) -> UI presses
//   -> Start (created since) -> Update -> timed sequences -> delayed calls -> tweens -> LateUpdate
//   -> GUI pass -> render -> end of frame (timed and queued removals, scene switch).

// In: `realDeltaSeconds`, the wall time since the last frame (a NaN or negative value counts as 0).
// Out: time_ advanced (the real delta clamped to maximumDeltaTime, then scaled by the time scale),
// every phase run once, removals done, and a requested scene switched in.
// Systems are walked by index: a phase may add a system (the first sound played adds the audio system),
// and the new one takes part from that pass on.
void World::Frame(double realDeltaSeconds) {
    // The functions in detail reach the clock through World::Get, so the world being stepped has
    // to be the current one.
    MakeCurrent();
    // The one clamp of time: a stall (debugger, a slow load) never becomes one huge step.
    double dt =
        std::clamp(std::isfinite(realDeltaSeconds) ? realDeltaSeconds : 0.0, 0.0, time_.maximumDeltaTime);
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    // realtime takes the clamped delta too, but before the time scale: a 3 s stall under a maximum
    // of 0.25 adds 0.25, and a frame at time scale 0 still adds its full delta.
    time_.realtime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;

    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnFrameBegin(*this);
    RunStarts();

    // Fixed steps consume scaled time in equal portions. Starting from empty, with a step of 0.02
    // and a delta of 0.05, two steps run and 0.01 is carried into the next frame.
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double frameDelta = time_.deltaTime;
    // A tiny tolerance keeps 0.02 s of accumulated 1/50 frames from missing a step to rounding.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.timeScale > 0) {
        if (steps == time_.maxFixedStepsPerFrame) {
            fixedAccumulator_ = 0; // drop the backlog rather than spiral
            break;
        }
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // During a step deltaTime reads as the fixed step, so component code can use the same
        // field in FixedUpdate and Update; the frame's value is put back afterwards.
        time_.deltaTime = time_.fixedDeltaTime;
        RunList<FramePhase::FixedUpdate>();
        for (size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->OnFixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        ++steps;
    }

    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnPreUpdate(*this);
    RunStarts();
    RunList<FramePhase::Update>();
    RunSequences();
    RunInvokes();
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnTweens(*this);
    RunList<FramePhase::LateUpdate>();
    RunList<FramePhase::OnGUI>();
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnRender(*this);
    EndOfFrame();
}

void World::SetTimeScale(double scale) {
    // A negative scale becomes 0, which pauses; NaN or infinity becomes 1, since either would
    // spoil the summed clock for good.
    time_.timeScale = std::isfinite(scale) ? std::max(0.0, scale) : 1.0;
}

void World::RunStarts() {
    // A Start may create components that queue their own; the loop repeats until none are left, so
    // they start in this same call.
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch = TakeQueued(pendingStarts_, startsSpare_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->IsActiveAndEnabled()) continue; // queued again by its next OnEnable
            c->started_ = true;
            Guard(c, "Start", [c] { c->Start(); });
            if (ref) UpdateReady(c);
        }
        GiveBack(batch, startsSpare_);
    }
}

// Calls one callback on the ready components in the order they were attached; the phase number
// doubles as the list index. The size is read on each turn, so a component attached by a callback
// is reached in the same walk if it is ready by then.
template <FramePhase Phase> void World::RunList() {
    constexpr const char* phase = PhaseName(Phase);
    auto& list = lists_[static_cast<int>(Phase)];
    size_t i = 0;
    // The try sits outside the walk so the hot loop is only a flag test and a call; after a fault the
    // walk resumes with the next component. A component removed inside its own call is nulled in the
    // list, so the report never touches it.
    for (;;) {
        try {
            for (; i < list.size(); ++i) {
                Component* c = list[i];
                if (!c || !c->ready_) continue;
                if constexpr (Phase == FramePhase::FixedUpdate) c->FixedUpdate();
                if constexpr (Phase == FramePhase::Update) c->Update();
                if constexpr (Phase == FramePhase::LateUpdate) c->LateUpdate();
                if constexpr (Phase == FramePhase::OnGUI) c->OnGUI();
            }
            return;
        } catch (const std::exception& e) {
            ReportFault(list[i] ? list[i]->Id() : ObjectId{}, phase, e.what());
        } catch (...) {
            ReportFault(list[i] ? list[i]->Id() : ObjectId{}, phase, "unknown error");
        }
        ++i;
    }
}

void World::ReportFault(ObjectId owner, const char* phase, const char* what) {
    auto* c = dynamic_cast<Component*>(ObjectTable::Resolve(owner));
    std::string line = what;
    if (c)
        line += " (in " + c->TypeName() + " on '" + c->Name() + "' during " + phase + ")";
    else
        line += std::string(" (in a removed component during ") + phase + ")";
    Debug::LogError(line);
}

// ---------------------------------------------------------------------------------------------
// Timed sequences

SequenceHandle World::StartSequence(Component* owner, Coroutine co) {
    if (!owner || !co) return {};
    if (owner->destroying_ || !owner->gameObject_->activeInHierarchy_) {
        Debug::LogWarning("A sequence could not be started because the object '" + owner->Name() +
                          "' is inactive");
        return {};
    }
    SequenceHandle h = sequences_.Acquire();
    Sequence& s = sequences_[h.index];
    s.handle = co.Release();
    s.owner = owner;
    runOrder_.push_back(h);
    Resume(h.index); // runs up to its first wait at once
    // If the sequence ended without waiting, its slot is already released and h resolves to
    // nothing.
    return h;
}

// Runs the sequence to its next wait and returns whether it is still alive. The slot is looked up
// by index again after h.resume(), because resumed code can start sequences and grow the pool,
// which may move the entries.
bool World::Resume(uint32_t index) {
    Coroutine::Handle h = sequences_[index].handle;
    SequenceHandle self = sequences_.HandleAt(index);
    SequenceHandle previous = currentSequence_;
    currentSequence_ = self;
    sequences_[index].running = true;
    h.resume();
    sequences_[index].running = false;
    currentSequence_ = previous;
    if (h.done()) {
        // The exception is copied out while the promise still exists and rethrown inside Guard, so
        // it is handled like one thrown by a direct callback.
        std::exception_ptr error = h.promise().error;
        if (error) {
            Component* owner = sequences_[index].owner.Get();
            Guard(owner, "a timed sequence", [&] { std::rethrow_exception(error); });
        }
        FinishSequence(index);
        return false;
    }
    if (sequences_[index].stopRequested) {
        FinishSequence(index);
        return false;
    }
    return true;
}

// Ends a sequence once; a second call sees the empty handle and returns. The slot is cleared and
// released before h.destroy(), because destructors of the coroutine's locals may call into the
// world and then find the sequence already stopped.
void World::FinishSequence(uint32_t index) {
    Sequence& s = sequences_[index];
    if (!s.handle) return;
    Coroutine::Handle h = s.handle;
    s.handle = {};
    s.owner.Reset();
    s.stopRequested = false;
    sequences_.Release(index);
    h.destroy(); // locals of the sequence end here; it never resumes again
}

void World::StopSequence(SequenceHandle h) {
    Sequence* s = sequences_.Get(h);
    if (!s || !s->handle) return;
    // A coroutine must not be destroyed while it is executing, so a sequence that stops itself is
    // only marked; Resume finishes it at its next wait.
    if (s->running)
        s->stopRequested = true;
    else
        FinishSequence(h.index);
}

void World::StopSequencesOf(const Component* owner) {
    for (uint32_t i = 0; i < sequences_.Size(); ++i) {
        Sequence& s = sequences_[i];
        if (!sequences_.IsLive(i) || !s.handle || s.owner.Get() != owner) continue;
        if (s.running)
            s.stopRequested = true;
        else
            FinishSequence(i);
    }
}

bool World::IsSequenceRunning(SequenceHandle h) const {
    const Sequence* s = sequences_.Get(h);
    return s && s->handle;
}

size_t World::RunningSequenceCount() const {
    return sequences_.LiveCount();
}

bool World::WaitOver(const WaitState& w) const {
    // A wait lasts at least until the next frame: with w.frame at 10, even a zero-second wait is
    // not over before frame 11.
    if (time_.frameCount <= w.frame) return false;
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::Frame:
        return true;
    case WaitKind::Scaled:
        return time_.time + 1e-9 >= w.until;
    case WaitKind::Realtime:
        return time_.realtime + 1e-9 >= w.until;
    case WaitKind::Until:
        return !w.predicate || w.predicate();
    case WaitKind::Sequence:
        // A child that has ended, was stopped or never started counts as done, so a parent does
        // not hang on it.
        return !IsSequenceRunning(w.child);
    }
    return true;
}

void World::RunSequences() {
    const size_t n = runOrder_.size(); // sequences begun during this pass already ran to their first wait
    for (size_t i = 0; i < n; ++i) {
        SequenceHandle h = runOrder_[i];
        if (!IsSequenceRunning(h)) continue;
        Sequence& s = sequences_[h.index];
        if (s.running) continue;
        Component* owner = s.owner.Get();
        if (!owner || owner->destroying_ || !owner->gameObject_->activeInHierarchy_) {
            FinishSequence(h.index);
            continue;
        }
        bool over = false;
        // The predicate is user code and may throw; over then stays false and the sequence waits
        // for the next pass.
        Guard(owner, "a timed sequence", [&] { over = WaitOver(s.handle.promise().wait); });
        if (over) Resume(h.index);
    }
    std::erase_if(runOrder_, [this](SequenceHandle h) { return !IsSequenceRunning(h); });
}

namespace detail {
uint64_t CurrentFrame() {
    return World::Get().time().frameCount;
}
double CurrentScaledTime() {
    return World::Get().time().time;
}
double CurrentRealTime() {
    return World::Get().time().realtime;
}
SequenceHandle StartChildSequence(Coroutine co) {
    World& w = World::Get();
    SequenceHandle parent = w.CurrentSequence();
    Component* owner = nullptr;
    // The child takes its parent's owner, so both end when that component is destroyed or its
    // object is deactivated. Outside a sequence there is no parent, and the result is the empty
    // handle.
    if (!parent.IsNone()) owner = w.SequenceOwner(parent);
    return owner ? w.StartSequence(owner, std::move(co)) : SequenceHandle{};
}
} // namespace detail

Component* World::SequenceOwner(SequenceHandle h) const {
    if (!IsSequenceRunning(h)) return nullptr;
    return sequences_[h.index].owner.Get();
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::ScheduleInvoke(Component* owner, const std::string& name, double delay,
                           std::function<void()> fn) {
    if (!owner || !fn) return;
    // The frame number is kept so that a zero delay still waits for the next frame. With the clock
    // at 5, a delay of 2 is due at 7 in scaled time, and a negative delay counts as 0.
    invocations_.push_back(
        {Ref<Component>(owner), name, time_.time + std::max(0.0, delay), time_.frameCount, std::move(fn)});
}

void World::CancelInvoke(const Component* owner, const std::string* name) {
    // Calls are only flagged, because this may run from within a delayed call while RunInvokes
    // walks the list. A null name matches every call of the owner.
    for (auto& inv : invocations_)
        if (inv.owner.Get() == owner && (!name || inv.name == *name)) inv.cancelled = true;
}

bool World::IsInvoking(const Component* owner, const std::string& name) const {
    for (auto& inv : invocations_)
        if (!inv.cancelled && inv.owner.Get() == owner && inv.name == name) return true;
    return false;
}

void World::RunInvokes() {
    const size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation& inv = invocations_[i];
        if (inv.cancelled) continue;
        Component* owner = inv.owner.Get();
        // Only a destroyed owner cancels the call here; one that is disabled or inactive still
        // gets it.
        if (!owner || owner->destroying_) {
            inv.cancelled = true;
            continue;
        }
        if (time_.frameCount <= inv.frame || time_.time + 1e-9 < inv.due) continue;
        inv.cancelled = true;
        auto fn = std::move(inv.fn); // the call may schedule more and move the list
        Guard(owner, "a delayed call", fn);
    }
    std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

// ---------------------------------------------------------------------------------------------
// End of frame: removals and scene switches

void World::EndOfFrame() {
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        if (time_.time + 1e-9 >= it->due) {
            destroyQueue_.push_back(it->id);
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may ask for more removals; those still happen in this frame's end.
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        std::vector<ObjectId> queue = TakeQueued(destroyQueue_, destroySpare_);
        for (ObjectId id : queue)
            if (Object* o = ObjectTable::Resolve(id)) DestroyNow(o);
        GiveBack(queue, destroySpare_);
    }
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->OnFrameEnd(*this);
    if (listsDirty_) CompactLists();
    // Switching comes last, after the phases and the removals, so no component loses its scene in
    // the middle of a phase. A negative index stands for no request.
    if (pendingLoad_ >= 0) PerformSceneLoad();
    AdvanceAsyncLoad();
}

int World::RegisterScene(std::string name, SceneBuilder builder) {
    if (SceneIndexOf(name) >= 0) {
        Debug::LogError("Scene '" + name + "' is already in the scene list; the second one is ignored");
        return SceneIndexOf(name);
    }
    sceneList_.emplace_back(std::move(name), std::move(builder));
    return static_cast<int>(sceneList_.size()) - 1;
}

std::string World::SceneNameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
    return sceneList_[static_cast<size_t>(buildIndex)].first;
}

int World::SceneIndexOf(std::string_view name) const {
    for (size_t i = 0; i < sceneList_.size(); ++i)
        if (sceneList_[i].first == name) return static_cast<int>(i);
    return -1;
}

bool World::ValidIndex(int buildIndex, std::string_view what) const {
    if (buildIndex >= 0 && buildIndex < SceneCount()) return true;
    Debug::LogError(std::string(what) + ": there is no scene at list position " + std::to_string(buildIndex) +
                    " (the list holds " + std::to_string(SceneCount()) + "); the current scene stays");
    return false;
}

bool World::LoadScene(std::string_view name) {
    int index = SceneIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the scene list; the current scene stays");
        return false;
    }
    return LoadScene(index);
}

bool World::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex, "LoadScene")) return false;
    // Only notes the request; EndOfFrame carries it out. A second request in the same frame
    // overwrites the first, and true means accepted, not loaded.
    pendingLoad_ = buildIndex;
    return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    int index = SceneIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it is not in the scene list; the current scene stays");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex, "LoadSceneAsync")) return nullptr;
    if (asyncLoad_) {
        Debug::LogWarning("A background load of '" + SceneNameAt(asyncLoad_->buildIndex) +
                          "' was replaced by one of '" + SceneNameAt(buildIndex) + "'");
        // The staged roots are torn down from a copy, since DestroyObjectNow takes each one out of
        // the list being walked.
        if (asyncLoad_->staged)
            for (GameObject* r : std::vector<GameObject*>(asyncLoad_->staged->roots))
                DestroyObjectNow(r);
    }
    asyncLoad_ = std::make_unique<AsyncLoad>();
    asyncLoad_->buildIndex = buildIndex;
    asyncLoad_->op = std::make_shared<AsyncOperation>();
    return asyncLoad_->op;
}

// The caller must first point activeScene_ at a scene outside scenes_, as roots created by
// teardown callbacks go there. The old scenes stay alive in a local until their roots are gone,
// because RemoveRoot still writes to them.
void World::UnloadAllScenes() {
    MarkAllListed();
    std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
    scenes_.clear();
    for (auto& s : old)
        for (GameObject* r : std::vector<GameObject*>(s->roots))
            DestroyObjectNow(r);
    // Anything created by an OnDestroy during teardown went into the new active scene or is gone.
}

// Runs a scene's builder with buildTarget_ aimed at the new scene. With loaded true the scene
// joins scenes_ and its active objects wake when the batch closes; with false it is staged in
// asyncLoad_, which must exist, and its objects stay inactive.
Scene* World::BuildScene(int buildIndex, bool loaded) {
    auto scene = std::make_unique<Scene>();
    scene->name = SceneNameAt(buildIndex);
    scene->buildIndex = buildIndex;
    scene->loaded = loaded;
    Scene* raw = scene.get();
    if (loaded) {
        scenes_.push_back(std::move(scene));
    } else {
        asyncLoad_->staged = std::move(scene);
    }
    Scene* previousTarget = buildTarget_;
    buildTarget_ = raw;
    {
        Batch batch(*this);
        try {
            auto& builder = sceneList_[static_cast<size_t>(buildIndex)].second;
            if (builder) builder(*this);
        } catch (const std::exception& e) {
            Debug::LogError("Building the scene '" + raw->name + "' failed: " + e.what());
        }
        buildTarget_ = previousTarget;
    }
    return raw;
}

void World::PerformSceneLoad() {
    int index = pendingLoad_;
    // Cleared first, so a LoadScene from a callback during this switch is kept for the next
    // frame's end.
    pendingLoad_ = -1;
    if (asyncLoad_) { // a direct load wins over a background one still under way
        if (asyncLoad_->staged)
            for (GameObject* r : std::vector<GameObject*>(asyncLoad_->staged->roots))
                DestroyObjectNow(r);
        asyncLoad_.reset();
    }
    // The new scene exists (empty, not yet loaded) while the old ones tear down, so that anything
    // created during teardown has a home that is replaced right after.
    auto placeholder = std::make_unique<Scene>();
    activeScene_ = placeholder.get();
    UnloadAllScenes();
    for (GameObject* r : std::vector<GameObject*>(placeholder->roots))
        DestroyObjectNow(r);
    activeScene_ = nullptr;
    Scene* s = BuildScene(index, true);
    activeScene_ = s;
    // Roots created during the build went into s through buildTarget_; they are awake now.
    if (onSceneLoaded) onSceneLoaded(*s);
}

void World::AdvanceAsyncLoad() {
    if (!asyncLoad_) return;
    AsyncLoad& a = *asyncLoad_;
    if (a.steps == 0) BuildScene(a.buildIndex, false); // built now, awakened on activation
    ++a.steps;
    // Progress climbs 0.3, 0.6, 0.9 over three frame ends; the full bar stays up for one whole frame,
    // and activation comes at the fifth.
    a.op->progress = static_cast<float>(std::min(0.9, 0.3 * a.steps));
    // The operation's holder can hold activation back: progress then rests at 0.9 until
    // allowSceneActivation is set, and the switch follows at the next frame end.
    if (a.steps <= 4 || !a.op->allowSceneActivation) return;

    // Taken out of asyncLoad_ before any teardown callback runs, so a callback may begin another
    // background load without touching this one.
    std::unique_ptr<Scene> staged = std::move(a.staged);
    std::shared_ptr<AsyncOperation> op = a.op;
    asyncLoad_.reset();
    activeScene_ = staged.get();
    UnloadAllScenes();
    Scene* s = staged.get();
    // Set only after the old scenes are gone, so their OnDestroy runs before any Awake in the new
    // one.
    staged->loaded = true;
    MarkAllListed();
    scenes_.push_back(std::move(staged));
    for (GameObject* r : std::vector<GameObject*>(s->roots))
        RefreshActive(r);
    op->progress = 1.0f;
    op->isDone = true;
    if (onSceneLoaded) onSceneLoaded(*s);
}

} // namespace Engine
