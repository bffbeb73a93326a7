#pragma once
// Systems and named system groups. A group runs its members in the order they were added,
// descending into nested groups at their position; injection fills every member's declared
// fields once, when the outermost group is initialised.

#include "platform/ecs/Filter.h"
#include "platform/ecs/World.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ecs {

class Injector;

/// Every system. `Inject` states the fields the group fills at initialisation, once per system type.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void Inject(Injector&) {}
};
class IPreInitSystem : public virtual ISystem {
public:
    virtual void PreInit() = 0;
};
class IInitSystem : public virtual ISystem {
public:
    virtual void Init() = 0;
};
class IRunSystem : public virtual ISystem {
public:
    virtual void Run() = 0;
};
class IDestroySystem : public virtual ISystem {
public:
    virtual void Destroy() = 0;
};
class IPostDestroySystem : public virtual ISystem {
public:
    virtual void PostDestroy() = 0;
};

/// Services as registered on groups, in registration order. A field of type T* receives the service
/// registered as T or, when none is, the first one whose type converts to T* (T is a public base of
/// it); const is ignored.
class ServiceList {
public:
    /// Registers `service` as T, replacing an earlier registration of the same type.
    template <class T>
    void Add(T* service) {
        using U = std::remove_const_t<T>;
        Put({std::type_index(typeid(U)), const_cast<U*>(service), &ThrowAs<U>}, true);
    }
    /// Takes every registration of `inner` whose type this list lacks; ours win.
    void AddMissing(const ServiceList& inner) {
        for (const Entry& e : inner._entries)
            Put(e, false);
    }

    /// The service for a field of type T*, or nullptr.
    template <class T>
    T* Find() const {
        const std::type_index type(typeid(std::remove_const_t<T>));
        for (const Entry& e : _entries)
            if (e.Type == type) return static_cast<T*>(e.Service);
        if constexpr (requires { sizeof(T); }) {
            // Only the language's own exception matching knows every base of a type it has not
            // seen here; injection runs once per group, so its cost does not matter.
            for (const Entry& e : _entries) {
                try {
                    e.Throw(e.Service);
                } catch (T* converted) {
                    return converted;
                } catch (...) {
                }
            }
        }
        return nullptr;
    }

private:
    struct Entry {
        std::type_index Type;
        void* Service;
        void (*Throw)(void*);
    };
    template <class U>
    [[noreturn]] static void ThrowAs(void* service) {
        throw static_cast<U*>(service);
    }
    void Put(const Entry& entry, bool replace) {
        for (Entry& e : _entries) {
            if (e.Type == entry.Type) {
                if (replace) e = entry;
                return;
            }
        }
        _entries.push_back(entry);
    }

    std::vector<Entry> _entries;
};

/// Handed to `ISystem::Inject`: each call fills one field and returns the injector for chaining.
class Injector {
public:
    Injector(ecs::World& world, const ServiceList& services) : _world(world), _services(services) {}

    Injector& World(ecs::World*& field) {
        field = &_world;
        return *this;
    }
    template <class IncList, class ExcList>
    Injector& Filter(ecs::Filter<IncList, ExcList>& field) {
        field.Bind(_world);
        return *this;
    }
    /// The service registered as T or as a type derived from T (const ignored), or nullptr when
    /// none is.
    template <class T>
    Injector& Service(T*& field) {
        field = _services.Find<T>();
        return *this;
    }

private:
    ecs::World& _world;
    const ServiceList& _services;
};

/// Removes one component type from every entity when its position in the group is reached.
template <class T>
class OneFrameSystem final : public IRunSystem {
public:
    void Inject(Injector& in) override { in.World(_world); }
    void Run() override { _world->RemoveAll<T>(); }

private:
    ecs::World* _world = nullptr;
};

/// A named, ordered list of systems and nested groups over one world.
class Systems final : public IPreInitSystem,
                      public IInitSystem,
                      public IRunSystem,
                      public IDestroySystem,
                      public IPostDestroySystem {
public:
    explicit Systems(World& world, std::string name = {}) : _world(world), _name(std::move(name)) {}
    ~Systems() override;

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return _world; }

    /// Appends a system or a nested group; the group owns it.
    Systems& Add(std::unique_ptr<ISystem> system);
    template <class S, class... A>
    Systems& Add(A&&... args) {
        return Add(std::make_unique<S>(std::forward<A>(args)...));
    }
    /// Appends a one-frame deletion of T at this position.
    template <class T>
    Systems& OneFrame() {
        return Add(std::make_unique<OneFrameSystem<T>>());
    }
    /// Registers `service` under T for every system of this group and its nested groups. For the
    /// same type an outer group's registration wins. Not owned.
    template <class T>
    Systems& RegisterService(T* service) {
        _services.Add(service);
        return *this;
    }

    /// The service a field of type T* of this group would receive from this group's own
    /// registrations (not from outer groups), or nullptr. Lets a provider read what the host
    /// registered before asking it for its group.
    template <class T>
    T* TryGetService() const {
        return _services.Find<T>();
    }

    /// Injects every member (once), then runs every pre-initialise step, then every initialise step.
    void Init() override;
    void Run() override;
    /// Every destroy step, last added first, then every post-destroy step, last added first.
    void Destroy() override;

    std::size_t Size() const { return _members.size(); }
    ISystem& At(std::size_t i) const { return *_members[i].System; }

    // A nested group takes part in its outer group's phases; it never starts them itself.
    void PreInit() override;
    void PostDestroy() override;

private:
    struct Member {
        std::unique_ptr<ISystem> System;
        Systems* Group = nullptr;
        IPreInitSystem* PreInit = nullptr;
        IInitSystem* Init = nullptr;
        IRunSystem* Run = nullptr;
        IDestroySystem* Destroy = nullptr;
        IPostDestroySystem* PostDestroy = nullptr;
    };

    void InjectAll(const ServiceList& outer);
    void InitMembers();
    void DestroyMembers();

    World& _world;
    std::string _name;
    std::vector<Member> _members;
    std::vector<IRunSystem*> _runList;
    ServiceList _services;
    bool _nested = false;
    bool _initialized = false;
};

} // namespace ecs
