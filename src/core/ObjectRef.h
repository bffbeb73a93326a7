#pragma once
// A type-erased reference to one object, as a container holds it: the pointer, the type it is held
// as, whether the reference shares ownership, and the injectable fields of its concrete type.

#include "core/InjectorException.h"
#include "core/Reflector.h"

#include <concepts>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace core {

/// A U can be held as a T: the same type, or T is a base of U (const may be added).
template <class U, class T>
concept HeldAs = std::same_as<std::remove_cv_t<U>, std::remove_cv_t<T>> ||
    std::is_base_of_v<std::remove_cv_t<T>, std::remove_cv_t<U>>;

class ObjectRef {
public:
    /// Nothing: converts to a null pointer of any type.
    ObjectRef() = default;

    /// A non-owning reference to `object` (may be null) held as a T; `object` must outlive its uses.
    /// Injection fills the fields of U, the concrete type known here.
    template <class T, HeldAs<T> U = T>
    static ObjectRef Of(U* object) {
        return Make<T, U>(std::shared_ptr<U>(std::shared_ptr<U>(), object));
    }

    /// A reference that shares ownership of `object` (may be null), held as a T.
    template <class T, HeldAs<T> U = T>
    static ObjectRef Share(std::shared_ptr<U> object) {
        return Make<T, U>(std::move(object));
    }

    bool IsNull() const { return _object == nullptr; }
    /// The type the object is held as; that of std::nullptr_t for a default-made reference.
    std::type_index Type() const { return _type; }
    /// True when this reference keeps the object alive (bound by shared or unique pointer).
    bool IsOwning() const { return _owning; }
    /// True for a const object: it hands out const pointers only and is never injected.
    bool IsReadOnly() const { return _readOnly; }

    /// The object as a T: null for nothing; ComponentCastException when it is held as another type,
    /// or when a const object is asked for without const.
    template <class T>
    T* As() const {
        if (_object == nullptr) return nullptr;
        using Plain = std::remove_cv_t<T>;
        if (_type != std::type_index(typeid(Plain)) || (_readOnly && !std::is_const_v<T>))
            throw ComponentCastException(_type, typeid(Plain));
        return static_cast<T*>(_object.get());
    }

    /// The injectable fields of the concrete type and the address they apply to.
    const std::vector<FieldInfo>& Fields() const;
    void* Concrete() const { return _concrete; }

private:
    template <class T, class U>
    static ObjectRef Make(std::shared_ptr<U> object);

    std::shared_ptr<void> _object; // points at the T subobject
    std::type_index _type = typeid(std::nullptr_t);
    void* _concrete = nullptr; // points at the U object
    const std::vector<FieldInfo>& (*_fields)() = nullptr;
    bool _readOnly = false;
    bool _owning = false;
};

template <class T, class U>
ObjectRef ObjectRef::Make(std::shared_ptr<U> object) {
    using PlainT = std::remove_cv_t<T>;
    using PlainU = std::remove_cv_t<U>;
    ObjectRef ref;
    ref._type = typeid(PlainT);
    ref._readOnly = std::is_const_v<T> || std::is_const_v<U>;
    ref._owning = object.use_count() > 0;
    ref._concrete = const_cast<PlainU*>(object.get());
    ref._fields = &Reflector::Reflect<PlainU>;
    // Upcast while the concrete type is still known; later conversions compare types only.
    T* asT = object.get();
    ref._object = std::shared_ptr<void>(std::move(object), const_cast<PlainT*>(asT));
    return ref;
}

template <class T>
T* ObjectCast(const ObjectRef& value) {
    return value.As<T>();
}

inline const std::vector<FieldInfo>& ObjectRef::Fields() const {
    static const std::vector<FieldInfo> none;
    return _fields != nullptr ? _fields() : none;
}

} // namespace core
