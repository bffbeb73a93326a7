#pragma once
// Every scene object, component and asset is an Object: a slot in its engine's handle table.
// Weak references (`Ref<T>`) hold the slot index and the generation; destroying the object
// bumps the generation, so every reference to it reads as absent from then on.

#include <cstdint>
#include <string>
#include <vector>

namespace platform::scene {

class HandleTable;
struct TypeInfo;

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The registered type of this object (set when it is created through the registry).
    const TypeInfo* TryGetTypeInfo() const { return _type; }
    /// Registered type name, or "" for an unregistered type.
    const std::string& GetTypeName() const;
    /// A key unique among live objects of this engine; 0 when the object is not in a table.
    std::uint64_t GetInstanceKey() const { return (std::uint64_t(_generation) << 32) | _index; }

protected:
    Object() = default;

private:
    friend class HandleTable;
    friend class RefBase;
    friend class TypeRegistry;
    HandleTable* _table = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
    const TypeInfo* _type = nullptr;
};

/// Slots of live objects. Owned by the engine; it must outlive every object and reference.
class HandleTable {
public:
    HandleTable();
    void Add(Object& object);
    void Remove(Object& object);
    Object* TryGet(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index >= _slots.size()) return nullptr;
        const Slot& s = _slots[index];
        return s.Generation == generation ? s.Target : nullptr;
    }
    std::size_t GetLiveCount() const { return _live; }

private:
    struct Slot {
        Object* Target = nullptr;
        std::uint32_t Generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _live = 0;
};

/// Untyped weak reference; see Ref<T>.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* target) { Set(target); }
    void Set(const Object* target) {
        if (target && target->_table) {
            _table = target->_table;
            _index = target->_index;
            _generation = target->_generation;
        } else {
            Reset();
        }
    }
    void Reset() {
        _table = nullptr;
        _index = 0;
        _generation = 0;
    }
    /// The target, or nullptr when none was set or it has been destroyed.
    Object* TryGetObject() const { return _table ? _table->TryGet(_index, _generation) : nullptr; }
    /// True when a target was set (alive or not).
    bool IsAssigned() const { return _table != nullptr; }
    bool IsAlive() const { return TryGetObject() != nullptr; }
    bool operator==(const RefBase& o) const {
        return _table == o._table && _index == o._index && _generation == o._generation;
    }

private:
    HandleTable* _table = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

/// Weak handle to an object, component or asset of type T.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(const T* target) : RefBase(target) {}
    Ref(const T& target) : RefBase(&target) {}
    /// The target, or nullptr once it has been destroyed.
    T* TryGet() const { return static_cast<T*>(TryGetObject()); }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return TryGet(); }
};

} // namespace platform::scene
