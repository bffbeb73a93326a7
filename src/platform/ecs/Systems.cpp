/*
 * Drives a tree of system groups through injection, start-up, running and teardown. Add records
 * which phase interfaces each system implements, and the phases walk those stored pointers, in
 * order of addition except for teardown, which goes backwards. Nested groups are injected,
 * initialised and destroyed through their parent.
 */
#include "platform/ecs/Systems.h"

namespace ecs {

Systems::~Systems() = default;

Systems& Systems::Add(std::unique_ptr<ISystem> system) {
    Member m;
    m.Group = dynamic_cast<Systems*>(system.get());
    if (m.Group) m.Group->_nested = true;
    m.PreInit = dynamic_cast<IPreInitSystem*>(system.get());
    m.Init = dynamic_cast<IInitSystem*>(system.get());
    m.Run = dynamic_cast<IRunSystem*>(system.get());
    m.Destroy = dynamic_cast<IDestroySystem*>(system.get());
    m.PostDestroy = dynamic_cast<IPostDestroySystem*>(system.get());
    // A nested group is one entry here; its own Run descends into its members at that position.
    if (m.Run) _runList.push_back(m.Run);
    m.System = std::move(system);
    _members.push_back(std::move(m));
    return *this;
}

void Systems::InjectAll(const ServiceList& outer) {
    // Outer registrations come first and win, for the same type and for assignable matches alike.
    ServiceList merged = outer;
    merged.AddMissing(_services);
    // The injector refers to the local merged list, so it must not be kept past this call.
    Injector injector(_world, merged);
    for (Member& m : _members) {
        if (m.Group) {
            m.Group->InjectAll(merged);
        } else {
            m.System->Inject(injector);
        }
    }
}

void Systems::Init() {
    if (_nested) {
        InitMembers();
        return;
    }
    if (_initialized) return;
    _initialized = true;
    InjectAll({});
    // Groups implement IPreInitSystem too, so this reaches every nested level before any Init step
    // runs.
    PreInit();
    InitMembers();
}

void Systems::PreInit() {
    for (Member& m : _members)
        if (m.PreInit) m.PreInit->PreInit();
}

void Systems::InitMembers() {
    for (Member& m : _members) {
        if (m.Group) {
            m.Group->InitMembers();
        } else if (m.Init) {
            m.Init->Init();
        }
    }
}

void Systems::Run() {
    for (IRunSystem* s : _runList)
        s->Run();
}

void Systems::Destroy() {
    if (_nested) {
        // Post-destroy is left to the outermost group, which starts it after the destroy steps of
        // the whole tree.
        DestroyMembers();
        return;
    }
    DestroyMembers();
    PostDestroy();
}

void Systems::DestroyMembers() {
    for (auto it = _members.rbegin(); it != _members.rend(); ++it) {
        if (it->Group) {
            it->Group->DestroyMembers();
        } else if (it->Destroy) {
            it->Destroy->Destroy();
        }
    }
}

void Systems::PostDestroy() {
    for (auto it = _members.rbegin(); it != _members.rend(); ++it)
        if (it->PostDestroy) it->PostDestroy->PostDestroy();
}

} // namespace ecs
