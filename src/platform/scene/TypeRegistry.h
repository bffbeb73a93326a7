#pragma once
// Component and config-asset types registered by name, so files can name them. Registration is
// explicit: each library offers a `RegisterXxxTypes(TypeRegistry&)` function and the application
// (or a test fixture) calls them at start. Static initialisers are avoided on purpose: a linker
// drops unreferenced objects of a static library, and with them their registrations.
//
//     registry.RegisterComponent<AppStartup>("AppStartup");
//     registry.RegisterConfig<ConfigBullet>("ConfigBullet");
//
// A type may list the methods that files (events) and delayed calls may name, with a static
// member `static void Methods(MethodList& m) { m.Add("LoadGame", &AppStartup::LoadGame); }`.

#include "platform/scene/MethodArg.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform::scene {

class Component;
class ConfigAsset;

using TypeId = const void*;
template <class T>
TypeId TypeIdOf() {
    static const char tag = 0;
    return &tag;
}

/// Methods of a type callable by name with at most one argument.
class MethodList {
public:
    using Invoker = std::function<bool(Object&, const MethodArg&)>;

    template <class C>
    void Add(std::string name, void (C::*method)()) {
        _methods.push_back({std::move(name), [method](Object& o, const MethodArg&) {
                                (static_cast<C&>(o).*method)();
                                return true;
                            }});
    }
    template <class C, class A>
    void Add(std::string name, void (C::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        _methods.push_back({std::move(name), [method](Object& o, const MethodArg& arg) {
                                Arg value{};
                                if (!Convert(arg, value)) return false;
                                (static_cast<C&>(o).*method)(value);
                                return true;
                            }});
    }
    /// The invoker for `name`, or nullptr.
    const Invoker* TryGet(std::string_view name) const {
        for (const auto& m : _methods) {
            if (m.Name == name) return &m.Fn;
        }
        return nullptr;
    }
    std::size_t GetCount() const { return _methods.size(); }

private:
    template <class Arg>
    static bool Convert(const MethodArg& arg, Arg& out) {
        if constexpr (std::is_same_v<Arg, std::string>) {
            if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
            return false;
        } else if constexpr (std::is_same_v<Arg, bool>) {
            if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
            if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
            return false;
        } else if constexpr (std::is_arithmetic_v<Arg>) {
            if (auto* i = std::get_if<int>(&arg)) return out = static_cast<Arg>(*i), true;
            if (auto* f = std::get_if<float>(&arg)) return out = static_cast<Arg>(*f), true;
            if (auto* b = std::get_if<bool>(&arg)) return out = static_cast<Arg>(*b), true;
            return false;
        } else if constexpr (std::is_enum_v<Arg>) {
            if (auto* i = std::get_if<int>(&arg)) return out = static_cast<Arg>(*i), true;
            return false;
        } else {
            static_assert(sizeof(Arg) == 0, "method argument must be bool, a number, an enum or a string");
        }
    }
    struct Entry {
        std::string Name;
        Invoker Fn;
    };
    std::vector<Entry> _methods;
};

enum class TypeKind { Component, ConfigAsset };

/// The per-frame hooks a component type overrides; the scene manager walks a hook only over the
/// components whose type overrides it.
enum ComponentHooks : std::uint8_t {
    HookFixedUpdate = 1,
    HookUpdate = 2,
    HookLateUpdate = 4,
    HookAll = HookFixedUpdate | HookUpdate | HookLateUpdate,
};

namespace detail {
// `&T::Update` names the nearest declaration, so its class is Component exactly when no type in
// between overrides it. A hook declared out of reach (private) counts as overridden.
template <class T, class C>
consteval std::uint8_t HooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { &T::FixedUpdate; }) {
        hooks |= HookFixedUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (C::*)()>) {
        hooks |= HookFixedUpdate;
    }
    if constexpr (!requires { &T::Update; }) {
        hooks |= HookUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::Update), void (C::*)()>) {
        hooks |= HookUpdate;
    }
    if constexpr (!requires { &T::LateUpdate; }) {
        hooks |= HookLateUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (C::*)()>) {
        hooks |= HookLateUpdate;
    }
    return hooks;
}
} // namespace detail

struct TypeInfo {
    std::string Name;
    TypeKind Kind = TypeKind::Component;
    TypeId Id = nullptr;
    std::function<std::unique_ptr<Object>()> Create; ///< a default-constructed instance
    std::uint8_t Hooks = HookAll;                    ///< components: the frame hooks it overrides
    MethodList Methods;
};

template <class T>
concept HasMethodList = requires(MethodList& m) {
    T::Methods(m);
};

class TypeRegistry {
public:
    template <class T>
    const TypeInfo& RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from scene::Component");
        return Register<T>(std::move(name), TypeKind::Component);
    }
    template <class T>
    const TypeInfo& RegisterConfig(std::string name) {
        static_assert(std::is_base_of_v<ConfigAsset, T>, "config assets derive from scene::ConfigAsset");
        return Register<T>(std::move(name), TypeKind::ConfigAsset);
    }
    /// The entry of T, registering it under its C++ name when code uses a type no file names.
    template <class T>
    const TypeInfo& Ensure() {
        if (const TypeInfo* t = TryGet(TypeIdOf<T>())) return *t;
        constexpr TypeKind kind =
            std::is_base_of_v<Component, T> ? TypeKind::Component : TypeKind::ConfigAsset;
        return Register<T>(typeid(T).name(), kind);
    }
    const TypeInfo* TryGet(std::string_view name) const;
    const TypeInfo* TryGet(TypeId id) const;
    /// Creates an instance of `type` and stamps its type on it.
    std::unique_ptr<Object> Create(const TypeInfo& type) const;
    std::vector<const TypeInfo*> GetAll() const;
    /// Records `type` as the type of `object` (done by Create and by AddComponent<T>).
    static void Stamp(Object& object, const TypeInfo& type) { object._type = &type; }

private:
    template <class T>
    const TypeInfo& Register(std::string name, TypeKind kind) {
        auto info = std::make_unique<TypeInfo>();
        info->Name = std::move(name);
        info->Kind = kind;
        info->Id = TypeIdOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->Create = [] { return std::unique_ptr<Object>(new T()); };
        }
        if constexpr (HasMethodList<T>) T::Methods(info->Methods);
        if constexpr (std::is_base_of_v<Component, T>) info->Hooks = detail::HooksOf<T, Component>();
        return Insert(std::move(info));
    }
    const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, const TypeInfo*> _byName;
    std::unordered_map<TypeId, const TypeInfo*> _byId;
};

} // namespace platform::scene
