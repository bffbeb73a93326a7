#pragma once
// A container maps a type to one object. Containers form a chain: a lookup that fails here goes to
// the top container, never down. Bindings are type-erased (ObjectRef); the templates below are
// the typed face of the virtual operations.
//
// Ownership: binding a reference or raw pointer does not own (scene components and config assets
// are owned by their scene or the asset database and must outlive the binding); binding a
// unique_ptr or shared_ptr makes the container (co-)own the object, e.g. services made by installers.

#include "core/IInitializable.h"
#include "core/InjectorException.h"
#include "core/ObjectRef.h"

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace core {

class IContainer {
public:
    virtual ~IContainer() = default;

    /// Runs the installers once; later calls do nothing.
    virtual void Install() = 0;
    /// Installs if needed, then once: injects every bound object and calls the initialisables.
    virtual void Init() = 0;
    /// The object bound under `type` here or up the chain; InjectorException when none binds it.
    virtual ObjectRef Component(std::type_index type) = 0;
    /// Binds `component` under `type`, replacing an earlier binding of `type`. Nothing checks that
    /// the object is of that type; Component<T> does when asked.
    virtual void Bind(std::type_index type, ObjectRef component) = 0;
    /// Sets every injectable field of the object's concrete type, in order, from Component (const
    /// objects are left alone);
    /// a missing type raises InjectorException and leaves the fields set so far.
    virtual void Inject(const ObjectRef& obj) = 0;
    /// Appends `initializable` (not owned) to the objects called by Init.
    virtual void RegisterInitializable(IInitializable& initializable) = 0;
    /// The next container of the chain (not owned); null ends the chain.
    virtual void SetTopContainer(IContainer* container) = 0;
    /// Like Component, but false (and `component` nothing) instead of raising for a missing type.
    virtual bool SafeGetComponent(std::type_index type, ObjectRef& component) = 0;

    /// The object bound under T, as T; null for a binding of nothing.
    template <class T>
    T* Component() {
        return Component(std::type_index(typeid(std::remove_cv_t<T>))).template As<T>();
    }

    /// Binds `component` (not owned) under T, not under its own type; returns it.
    template <class T, HeldAs<T> U>
    U& Bind(U& component) {
        Bind(Key<T>(), ObjectRef::Of<T, U>(&component));
        return component;
    }
    template <class T, HeldAs<T> U>
    U* Bind(U* component) {
        Bind(Key<T>(), ObjectRef::Of<T, U>(component));
        return component;
    }
    /// Binds `component` under T; the container owns it from now on. Returns it.
    template <class T, HeldAs<T> U>
    U& Bind(std::unique_ptr<U> component) {
        U& object = *component;
        Bind(Key<T>(), ObjectRef::Share<T, U>(std::shared_ptr<U>(std::move(component))));
        return object;
    }
    /// Binds `component` under T, sharing its ownership.
    template <class T, HeldAs<T> U>
    void Bind(std::shared_ptr<U> component) {
        Bind(Key<T>(), ObjectRef::Share<T, U>(std::move(component)));
    }
    /// Binds nothing under T: lookups of T then find a null object.
    template <class T>
    void Bind(std::nullptr_t) {
        Bind(Key<T>(), ObjectRef::Of<T>(static_cast<T*>(nullptr)));
    }

    /// Injects the fields of T (the deduced type when not given) into `obj`.
    template <class T>
    void Inject(T& obj) {
        Inject(ObjectRef::Of<T>(&obj));
    }
    /// An ObjectRef is injected as the object it refers to, not as itself.
    void Inject(ObjectRef& obj) { Inject(static_cast<const ObjectRef&>(obj)); }

    /// If some container of the chain binds T: `component` = that object as T, true.
    /// Otherwise `component` = null, false. Never raises for a missing type.
    template <class T>
    bool SafeGetComponent(T*& component) {
        ObjectRef found;
        const bool has = SafeGetComponent(Key<T>(), found);
        component = has ? found.template As<T>() : nullptr;
        return has;
    }

private:
    template <class T>
    static std::type_index Key() {
        return std::type_index(typeid(std::remove_cv_t<T>));
    }
};

} // namespace core
