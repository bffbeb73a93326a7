#pragma once

#include <cstdint>
#include <functional>

namespace ecs {

class World;

/// A handle to an entity: id, generation and world. Cheap to copy; reads as not alive once the
/// entity is destroyed, even if its id has been recycled since. The default handle is the null one.
struct Entity {
    std::uint32_t Id = 0;
    std::uint32_t Gen = 0;
    World* Owner = nullptr;

    static constexpr Entity Null() { return {}; }
    constexpr bool IsNull() const { return Owner == nullptr && Id == 0 && Gen == 0; }

    /// True while the entity this handle was made for exists (its world too).
    bool IsAlive() const;

    /// Get-or-add: the stored component, or a zero-initialised one attached now.
    template <class T>
    T& Get() const;
    /// The stored component, or nullptr when the entity lacks it or is not alive.
    template <class T>
    T* TryGet() const;
    template <class T>
    bool Has() const;
    /// Removes T if present; removing the last component destroys the entity.
    template <class T>
    void Remove() const;
    /// Removes every component (running reset steps) and recycles the id.
    void Destroy() const;

    friend constexpr bool operator==(const Entity& a, const Entity& b) {
        return a.Id == b.Id && a.Gen == b.Gen && a.Owner == b.Owner;
    }
};

} // namespace ecs

template <>
struct std::hash<ecs::Entity> {
    std::size_t operator()(const ecs::Entity& e) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(e.Gen) << 32) | e.Id) ^ std::hash<const void*>{}(e.Owner);
    }
};
