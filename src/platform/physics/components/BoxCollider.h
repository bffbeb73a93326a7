#pragma once

#include "platform/physics/components/Collider.h"

namespace platform::physics {

class BoxCollider final : public Collider {
public:
    /// Full extents in the object's local space (scaled by the object's world scale).
    const glm::vec3& GetSize() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        Rebuild();
    }
    void Fields(scene::FieldVisitor& visitor) override;

protected:
    void DescribeShape(ColliderSettings& settings, const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

} // namespace platform::physics
