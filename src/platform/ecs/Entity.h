#pragma once

#include <cstdint>
#include <functional>

namespace ecs {

class World;

/// A handle to an entity: id, generation and its world's serial number. Cheap to copy (12 bytes, by
/// value in registers); reads as not alive once the entity is destroyed, even if its id has been
/// recycled since, and once its world is gone, even if a new world now sits at the same address.
/// The default handle is the null one.
struct Entity {
    std::uint32_t Id = 0;
    std::uint32_t Gen = 0;
    /// The serial number of the world the handle was made by (`World::Serial`); 0 for the null handle.
    std::uint32_t WorldSerial = 0;

    static constexpr Entity Null() { return {}; }
    constexpr bool IsNull() const { return Id == 0 && Gen == 0 && WorldSerial == 0; }

    /// True while the entity this handle was made for exists (its world too). A few compares, no
    /// allocation: cheap enough to ask before every use of a handle kept across frames.
    bool IsAlive() const;
    /// The world of this handle while that world exists, else nullptr.
    World* GetWorld() const;

    /// Get-or-add: the stored component, or a zero-initialised one attached now. Throws
    /// `DeadEntityError` (naming T) when the handle is null or its entity or world is gone; it never
    /// touches another entity's data.
    template <class T>
    T& Get() const;
    /// The stored component, or nullptr when the entity lacks it or is not alive.
    template <class T>
    T* TryGet() const;
    template <class T>
    bool Has() const;
    /// Removes T if present; removing the last component destroys the entity. No-op when not alive.
    template <class T>
    void Remove() const;
    /// Removes every component (running reset steps) and recycles the id. No-op when not alive.
    void Destroy() const;

    friend constexpr bool operator==(const Entity& a, const Entity& b) {
        return a.Id == b.Id && a.Gen == b.Gen && a.WorldSerial == b.WorldSerial;
    }
};

} // namespace ecs

template <>
struct std::hash<ecs::Entity> {
    std::size_t operator()(const ecs::Entity& e) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(e.Gen) << 32) | e.Id) ^
               (std::size_t(e.WorldSerial) * 0x9e3779b97f4a7c15ull);
    }
};
