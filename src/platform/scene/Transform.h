#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are cached per transform and recomputed only after the transform or one of its
// ancestors changed: hundreds of agents read and write world positions every frame.

#include "platform/scene/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstring>
#include <string_view>
#include <vector>

namespace platform::scene {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& GetGameObject() const { return *_owner; }

    const glm::vec3& GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        if (SameBits(_localPosition, p)) return;
        _localPosition = p;
        MarkDirty();
    }
    const glm::quat& GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        const glm::quat n = glm::normalize(q);
        if (SameBits(_localRotation, n)) return;
        _localRotation = n;
        MarkDirty();
    }
    const glm::vec3& GetLocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s) {
        if (SameBits(_localScale, s)) return;
        _localScale = s;
        MarkDirty();
    }
    /// Local rotation as Euler angles in degrees (x pitch, y yaw, z roll).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale ignoring shear (the product of the scales up the chain).
    glm::vec3 GetLossyScale() const;

    glm::mat4 GetLocalMatrix() const;
    const glm::mat4& GetLocalToWorldMatrix() const;
    const glm::mat4& GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return GetWorldRotation() * local; }
    glm::vec3 GetForward() const { return GetWorldRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 GetRight() const { return GetWorldRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 GetUp() const { return GetWorldRotation() * glm::vec3(0, 1, 0); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = {0, 1, 0});

    Transform* TryGetParent() const { return _parent; }
    /// Re-parents (nullptr: to the scene root of the new parent's scene, or this scene). With
    /// `keepWorld` the world position, rotation and scale stay as they were. Moving under a parent
    /// in another scene moves the whole subtree to that scene. Refused (false) for a descendant.
    bool SetParent(Transform* parent, bool keepWorld = true);
    std::size_t GetChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const { return *_children[index]; }
    const std::vector<Transform*>& GetChildren() const { return _children; }
    /// Makes room for `count` children, for pooled objects that take children during play (a ball
    /// holding the copies it makes at a gate) and must not allocate then.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    /// Direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* TryFind(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& GetRoot();
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);

private:
    // A write of the value already held leaves the cached world values as they are: hundreds of
    // agents standing still are placed where they stand every frame. Bits, not ==, so that a
    // signed zero still reaches the matrices.
    template <class V>
    static bool SameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    // A dirty transform has dirty descendants (a clean child needs a clean parent), so marking
    // stops at the first transform that is already dirty.
    void MarkDirty();
    void UpdateWorld() const;
    const glm::quat& GetWorldRotation() const;

    /// Gives each of `list[from..]` its place in the list.
    static void Renumber(std::vector<Transform*>& list, std::size_t from);

    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    // The fields a move reads and writes come first, in one or two cache lines: animation and
    // agents touch thousands of transforms a frame, most of them for these alone.
    GameObject* _owner;
    Transform* _parent = nullptr;
    mutable bool _worldDirty = true;
    mutable bool _isIdentity = false; // world matrix is the identity; valid while not dirty
    mutable bool _inverseDirty = true;
    // Every child is dirty (cleared when one of them computes its world values), so marking a
    // moved agent need not visit the bones that nothing read since it last moved.
    mutable bool _childrenDirty = false;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    std::vector<Transform*> _children;
    // Its place among its parent's children, or among its scene's roots: scene order in one step.
    std::size_t _slot = 0;
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _lossyScale{1.0f};
};

} // namespace platform::scene
