/*
 * Runs methods by name through the invoker table in the target's type info, and raises events by
 * making the file's calls before the code's listeners.
 */
#include "platform/scene/Event.h"

#include "platform/scene/TypeRegistry.h"

#include "platform/log/Log.h"

namespace platform::scene {

bool InvokeMethod(Object& target, std::string_view method, const MethodArg& arg) {
    const TypeInfo* type = target.TryGetTypeInfo();
    // A target without type info ends in the same error as an unknown method name.
    const MethodList::Invoker* fn = type ? type->Methods.TryGet(method) : nullptr;
    if (!fn) {
        platform::log::Log::Error("{} has no method \"{}\" that can be called by name", target.GetTypeName(),
                                  method);
        return false;
    }
    if (!(*fn)(target, arg)) {
        platform::log::Log::Error("{}.{}: the argument does not fit the method", target.GetTypeName(),
                                  method);
        return false;
    }
    return true;
}

bool Event::Invoke() const {
    bool ok = true;
    // Copies of the lists: a call may add listeners or reload the object holding this event.
    const std::vector<EventCall> calls = Calls;
    const auto listeners = _listeners;
    for (const auto& call : calls) {
        // A dead target leaves the result unchanged. InvokeMethod stands left of && so it runs
        // even after a failure: results false, true make both calls and return false.
        if (Object* target = call.Target.TryGetObject())
            ok = InvokeMethod(*target, call.Method, call.Arg) && ok;
    }
    for (const auto& l : listeners)
        l.second();
    return ok;
}

} // namespace platform::scene
