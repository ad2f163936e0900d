#pragma once
// The designer references a component cannot do without. A component lists them in RequireFields; when
// the content batch that made it ends (World::Batch), each one left empty is reported once, as
// "<Type> on '<object>': '<field>' is not set". Its operations then skip what is missing without a
// line of their own; any other use of an empty reference is caught by the engine's guard.
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace Engine {

class RequiredFields {
public:
    template <class T> void Need(const char* field, const Ref<T>& ref) {
        Need(field, static_cast<bool>(ref));
    }
    void Need(const char* field, bool set) {
        if (!set) missing_.emplace_back(field);
    }
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    std::vector<std::string> missing_;
};

} // namespace Engine
