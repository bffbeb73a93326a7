#pragma once
// Serialized fields, declared once per type:
//
//     void Fields(scene::FieldVisitor& v) override {
//         v.Field("_speed", _speed);
//         v.Field("_target", _target);      // Ref<Transform>: written as the target's "id"
//         v.Field("_config", _config);      // AssetRef<ConfigBullet>: written as a path
//         v.Field("_onClick", _onClick);    // Event: list of {"target", "method", "arg"}
//         v.Field("_mode", _mode, {0, 2});  // a value a designer writes must lie in [0, 2]
//         v.Field("_host", _host, Required); // a reference that must name something
//         v.Field("_icon", _icon, AssetPathRule{}); // a string naming a file under assets/
//     }
//
// The same list drives loading from JSON, cloning (references into the copied tree are
// remapped to the copy) and the debug dump. Visitors: JsonFieldReader, JsonFieldWriter.

#include "platform/scene/AssetRef.h"
#include "platform/scene/Color.h"
#include "platform/scene/Event.h"
#include "platform/scene/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform::scene {

class FieldVisitor;

/// A field naming a scene of the build list (written as a string); loading checks that the
/// build list has it.
struct SceneName {
    std::string Name;
    bool operator==(const SceneName&) const = default;
};

/// A field naming an asset file to be loaded later by address (written as a string); loading
/// checks that the path stays inside the assets folder and that a file is there.
struct AssetAddress {
    std::string Path;
    bool operator==(const AssetAddress&) const = default;
};

/// How a string field naming a file under the assets folder (a picture, a font, a sound) is
/// declared: loading checks a written value as it checks an AssetAddress, unless the value is one
/// of `Builtin` (assets made in code, which name no file) or empty where `AllowEmpty` says that
/// empty means none.
struct AssetPathRule {
    std::span<const std::string_view> Builtin{};
    bool AllowEmpty = false;
};

/// What a reference field accepts: converts a file target (object, component or asset) to the
/// field's type, or returns nullptr when the target does not fit.
struct RefTarget {
    const char* TypeName = "";
    Object* (*Convert)(Object* target) = nullptr;
    template <class T>
    static const RefTarget& For();
};

/// A list field seen through its elements; each element is visited as a field named "".
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

/// A nested record (a plain struct with a Fields(FieldVisitor&) member).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void Visit(FieldVisitor& visitor) = 0;
};

/// How far any number a file writes into a decimal field (or a vector's or colour's part) may go
/// from zero when its field declares no narrower range: no length, time, speed or pixel count of
/// the game comes near it, so a number past it is a slip, never a design.
inline constexpr double kMaxFileNumber = 1'000'000.0;

/// The values a numeric or enum field accepts, both ends included. Only values written in a file
/// are checked; a type's own default is its own business.
struct FieldRange {
    double Min = 0;
    double Max = 0;
};

/// A reference or asset field that a file must fill: absent or null is a load error.
struct RequiredField {};
inline constexpr RequiredField Required{};

/// A reference to a part of the component's own object (the object itself or one under it), as a
/// template's label or model is: a file that names anything else is in error, even of the right type.
struct OwnPartField {};
inline constexpr OwnPartField OwnPart{};

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
}
&&!std::is_base_of_v<Object, T>;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, glm::vec2& value) = 0;
    virtual void Field(std::string_view name, glm::vec3& value) = 0;
    virtual void Field(std::string_view name, glm::vec4& value) = 0;
    /// Written as Euler angles in degrees [x, y, z] or as a quaternion [x, y, z, w].
    virtual void Field(std::string_view name, glm::quat& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, SceneName& value) = 0;
    virtual void Field(std::string_view name, AssetAddress& value) = 0;
    virtual void Field(std::string_view name, RefBase& ref, const RefTarget& target) = 0;
    virtual void Field(std::string_view name, AssetRefBase& ref, AssetKind kind, const RefTarget& target) = 0;
    virtual void Field(std::string_view name, Event& event) = 0;
    virtual void List(std::string_view name, ListAccess& list) = 0;
    virtual void Record(std::string_view name, RecordAccess& record) = 0;

    /// After a field with a declared rule was visited; a file reader reports a violation at the
    /// field's place. Other visitors ignore the rules.
    virtual void CheckRange(std::string_view name, double value, const FieldRange& range) {
        (void)name;
        (void)value;
        (void)range;
    }
    virtual void CheckRequired(std::string_view name, bool filled) {
        (void)name;
        (void)filled;
    }
    /// After a value field declared Required was visited; a file reader reports its absence.
    virtual void CheckPresent(std::string_view name) { (void)name; }
    /// After a reference declared OwnPart was visited; a file reader reports a target elsewhere.
    virtual void CheckOwnPart(std::string_view name, const Object* target) {
        (void)name;
        (void)target;
    }
    virtual void CheckAssetFile(std::string_view name, const std::string& path, const AssetPathRule& rule) {
        (void)name;
        (void)path;
        (void)rule;
    }

    /// Enums are written as their integer value.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int raw = static_cast<int>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value, const FieldRange& range) {
        int raw = static_cast<int>(value);
        Field(name, raw, range);
        value = static_cast<E>(raw);
    }
    void Field(std::string_view name, int& value, const FieldRange& range) {
        Field(name, value);
        CheckRange(name, value, range);
    }
    void Field(std::string_view name, float& value, const FieldRange& range) {
        Field(name, value);
        CheckRange(name, value, range);
    }
    void Field(std::string_view name, std::string& path, const AssetPathRule& rule) {
        Field(name, path);
        CheckAssetFile(name, path, rule);
    }
    /// A value a file must write (its type has no default that a design could rely on).
    template <class T>
    void Field(std::string_view name, T& value, RequiredField) {
        Field(name, value);
        CheckPresent(name);
    }
    template <class T>
    void Field(std::string_view name, T& value, const FieldRange& range, RequiredField) {
        Field(name, value, range);
        CheckPresent(name);
    }
    template <class T>
    void Field(std::string_view name, Ref<T>& ref, RequiredField) {
        Field(name, ref);
        CheckRequired(name, ref.IsAlive());
    }
    template <class T>
    void Field(std::string_view name, Ref<T>& ref, OwnPartField) {
        Field(name, ref);
        CheckOwnPart(name, ref.TryGetObject());
    }
    template <class T>
    void Field(std::string_view name, AssetRef<T>& ref, RequiredField) {
        Field(name, ref);
        CheckRequired(name, ref.TryGetObject() != nullptr);
    }
    template <class T>
    void Field(std::string_view name, Ref<T>& ref) {
        Field(name, static_cast<RefBase&>(ref), RefTarget::For<T>());
    }
    template <class T>
    void Field(std::string_view name, AssetRef<T>& ref);
    template <class T>
    void Field(std::string_view name, std::vector<T>& list);
    template <FieldRecord T>
    void Field(std::string_view name, T& record) {
        struct Access final : RecordAccess {
            T* Target;
            explicit Access(T* t) : Target(t) {}
            void Visit(FieldVisitor& v) override { Target->Fields(v); }
        } access(&record);
        Record(name, access);
    }
};

template <class T>
class VectorAccess final : public ListAccess {
public:
    static_assert(!std::is_same_v<T, bool>, "use std::vector<int> for a list of flags");
    explicit VectorAccess(std::vector<T>& v) : _v(&v) {}
    std::size_t Size() const override { return _v->size(); }
    void Resize(std::size_t size) override { _v->resize(size); }
    void VisitElement(std::size_t index, FieldVisitor& visitor) override { visitor.Field("", (*_v)[index]); }

private:
    std::vector<T>* _v;
};

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
    VectorAccess<T> access(list);
    List(name, access);
}

class GameObject;
class Component;
class ConfigAsset;
class Prefab;

class Transform;

namespace detail {
Object* ToGameObject(Object* target);
Object* ToTransform(Object* target);
Component* FirstComponentOf(Object* target, Object* (*accept)(Object*));
Object* FirstComponentWithMethod(Object* gameObject, std::string_view method);
} // namespace detail

template <class T>
const RefTarget& RefTarget::For() {
    static const RefTarget target{typeid(T).name(), [](Object* o) -> Object* {
                                      if (!o) return nullptr;
                                      if constexpr (std::is_same_v<T, GameObject>) {
                                          return detail::ToGameObject(o);
                                      } else if constexpr (std::is_same_v<T, Transform>) {
                                          return detail::ToTransform(o);
                                      } else if constexpr (std::is_same_v<T, Object>) {
                                          return o;
                                      } else {
                                          if (dynamic_cast<T*>(o)) return o;
                                          if constexpr (std::is_base_of_v<Component, T> ||
                                                        std::is_abstract_v<T> || std::is_polymorphic_v<T>) {
                                              // An object id given for a component field names the object's
                                              // first component of that type.
                                              return detail::FirstComponentOf(o, [](Object* c) -> Object* {
                                                  return dynamic_cast<T*>(c) ? c : nullptr;
                                              });
                                          }
                                          return nullptr;
                                      }
                                  }};
    return target;
}

template <class T>
void FieldVisitor::Field(std::string_view name, AssetRef<T>& ref) {
    constexpr AssetKind kind = std::is_base_of_v<Prefab, T> ? AssetKind::Prefab : AssetKind::Config;
    Field(name, static_cast<AssetRefBase&>(ref), kind, RefTarget::For<T>());
}

} // namespace platform::scene
