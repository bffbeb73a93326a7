#pragma once

#include "platform/physics/components/Collider.h"

namespace platform::physics {

/// A capsule standing along the object's local y axis.
class CapsuleCollider final : public Collider {
public:
    float GetRadius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        Rebuild();
    }
    /// Total height including both caps.
    float GetHeight() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        Rebuild();
    }
    void Fields(scene::FieldVisitor& visitor) override;

protected:
    void DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

} // namespace platform::physics
