#pragma once

#include "platform/physics/components/Collider.h"

namespace platform::physics {

class SphereCollider final : public Collider {
public:
    /// Local radius, scaled by the largest axis of the object's world scale.
    float GetRadius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        Rebuild();
    }
    void Fields(scene::FieldVisitor& visitor) override;

protected:
    void DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace platform::physics
