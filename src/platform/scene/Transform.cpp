/*
 * Keeps an object's local position, rotation and scale, derives world matrices and values from
 * them on demand, and edits the parent and child links. A write to a local value calls MarkDirty,
 * which flags the transform and its subtree; the next world read that needs the cache goes through
 * UpdateWorld, which brings the ancestors up to date before this transform. World setters convert
 * into the parent's space and end in the local setters, so both kinds share the same flags. Code
 * that changes the links must keep _slot, the children lists and the dirty flags in step.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <functional>

namespace platform::scene {

// The angles need not match those last set, because several triples name one rotation and the y
// angle comes out within -90 to 90: a yaw of 120 reads back as about 180, 60, 180.
glm::vec3 Transform::GetLocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(_localRotation));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = glm::quat(glm::radians(degrees));
    MarkDirty();
}

void Transform::MarkDirty() {
    if (_worldDirty) return;
    _worldDirty = true;
    _inverseDirty = true;
    if (_childrenDirty) return;
    for (Transform* c : _children)
        c->MarkDirty();
    _childrenDirty = true;
}

// The recursion ends at the first clean ancestor, as everything above it is clean as well.
void Transform::UpdateWorld() const {
    if (!_worldDirty) return;
    // Under a parent that is the identity (a pool's root at the origin) the world values are the
    // local ones: hundreds of pooled agents skip a matrix product each.
    if (_parent) _parent->UpdateWorld();
    if (_parent && !_parent->_isIdentity) {
        _localToWorld = _parent->_localToWorld * GetLocalMatrix();
        _worldRotation = _parent->_worldRotation * _localRotation;
        _lossyScale = _parent->_lossyScale * _localScale;
    } else {
        _localToWorld = GetLocalMatrix();
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _isIdentity = (!_parent || _parent->_isIdentity) && _localPosition == glm::vec3(0.0f) &&
                  _localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && _localScale == glm::vec3(1.0f);
    _worldDirty = false;
    _inverseDirty = true;
    // This child is clean now. With the parent's flag left set, the parent's next MarkDirty would
    // skip its children and this one would keep serving old world values.
    if (_parent) _parent->_childrenDirty = false;
}

const glm::quat& Transform::GetWorldRotation() const {
    UpdateWorld();
    return _worldRotation;
}

// Scale applies first, then rotation, then translation: with scale 2, no rotation and position (5,
// 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
glm::mat4 Transform::GetLocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

// The reference is to the cache itself, so a later change followed by a world read alters what the
// caller sees.
const glm::mat4& Transform::GetLocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

const glm::mat4& Transform::GetWorldToLocalMatrix() const {
    UpdateWorld();
    if (_inverseDirty) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseDirty = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::GetPosition() const {
    // A root's local position is its world position, so the cache is neither needed nor refreshed.
    if (!_parent) return _localPosition;
    UpdateWorld();
    return glm::vec3(_localToWorld[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    // Must come first, since _isIdentity means nothing on a dirty parent. Under an unrotated
    // parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0, 0).
    if (_parent) _parent->UpdateWorld();
    SetLocalPosition(_parent && !_parent->_isIdentity ? _parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::GetRotation() const {
    return GetWorldRotation();
}

void Transform::SetRotation(const glm::quat& world) {
    if (_parent) _parent->UpdateWorld();
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent yawed 30 degrees, a world yaw of 90 is stored as a local yaw of 60.
    SetLocalRotation(_parent && !_parent->_isIdentity ? glm::inverse(_parent->GetWorldRotation()) * world
                                                      : world);
}

glm::vec3 Transform::GetEulerAngles() const {
    return glm::degrees(glm::eulerAngles(GetRotation()));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::GetLossyScale() const {
    UpdateWorld();
    return _lossyScale;
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    const glm::vec3 dir = worldTarget - GetPosition();
    // A target at this very position gives no direction, and normalising a zero vector would put
    // NaN into the rotation, so the old rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    // The left-handed form turns +Z towards the target, which is the axis GetForward reports.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

// A transform counts as its own child here, which also makes SetParent refuse to attach it to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::GetRoot() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

// Each part takes the first child of that name and never goes back to try a later namesake. An
// empty path gives nullptr, and one trailing slash changes nothing: "Arm/" finds what "Arm" finds.
Transform* Transform::TryFind(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->_children) {
            if (c->GetGameObject().GetName() == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

std::size_t Transform::GetSiblingIndex() const {
    return _slot;
}

void Transform::Renumber(std::vector<Transform*>& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i)
        list[i]->_slot = i;
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    const std::size_t was = _slot;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(was));
    // The index counts places after the removal: in a list of four, moving slot 1 to index 9
    // leaves three entries, clamps to 3 and puts it last, and slots from 1 on are renumbered.
    const std::size_t at = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    Renumber(list, std::min(was, at));
    _owner->GetSceneManager().HierarchyOrderChanged(*_owner);
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return true;
    if (parent && parent->IsChildOf(*this)) return false;
    GameObject& self = *_owner;
    Scene& from = self.GetScene();
    Scene& to = parent ? parent->_owner->GetScene() : from;
    const bool wasActive = self.IsActiveInHierarchy();
    // World values must be read while the old parent is still linked.
    const glm::vec3 worldPos = GetPosition();
    const glm::quat worldRot = GetRotation();
    const glm::vec3 worldScale = GetLossyScale();

    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(_slot));
        Renumber(siblings, _slot);
    } else {
        from.RemoveRoot(self);
    }
    if (&to != &from) {
        // The subtree moves with its root: ownership follows the scene of the new parent.
        std::function<void(GameObject&)> move = [&](GameObject& o) {
            to.Own(from.Release(o));
            for (Transform* c : o.GetTransform()._children)
                move(c->GetGameObject());
        };
        move(self);
    }
    _parent = parent;
    _worldDirty = false; // force the mark to reach the whole subtree under its new parent
    _childrenDirty = false;
    // This transform must arrive dirty: the new parent may have _childrenDirty set, and its
    // MarkDirty would then pass over a clean child.
    MarkDirty();
    if (parent) {
        _slot = parent->_children.size();
        parent->_children.push_back(this);
    } else
        to.AddRoot(self);

    if (keepWorld) {
        // The setters convert through _parent, so they run only once the new link is in place.
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. An axis where the
        // parent's scale is zero cannot be divided, so it takes the world value unchanged.
        const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Sent last, when the links, slots and owning scene agree again.
    self.GetSceneManager().HierarchyOrderChanged(self);
    self.GetSceneManager().ActiveChanged(self, wasActive);
    return true;
}

} // namespace platform::scene
