#pragma once
// A list of listeners, called in the order they were added. Listeners bound by content carry the
// operation's name, so the hierarchy dump and the driver can show what a button does.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

template <class... Args> class BasicEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn, std::string name = {}) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(name), std::move(fn)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveListenersNamed(const std::string& name) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.name == name; });
    }
    void RemoveAllListeners() { listeners_.clear(); }

    // Calls a snapshot, so listeners may add or remove listeners while the event runs.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

    size_t Count() const { return listeners_.size(); }
    bool HasListenerNamed(const std::string& name) const {
        for (auto& e : listeners_)
            if (e.name == name) return true;
        return false;
    }
    std::vector<std::string> ListenerNames() const {
        std::vector<std::string> out;
        for (auto& e : listeners_)
            if (!e.name.empty()) out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        int id;
        std::string name;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

// Parameterless: buttons, level events.
using Event = BasicEvent<>;
// Carries a text: input fields.
using StringEvent = BasicEvent<const std::string&>;

} // namespace Engine
