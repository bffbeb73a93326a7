#pragma once

#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"

#include <optional>

namespace platform::render::components {

/// A soft dark disc on the ground under its object: the cheap contact shadow that tells a player
/// where a ball or a walker stands. All blob shadows of a frame are drawn with one instanced call.
/// The disc follows the object's x and z, grows with its scale and fades as the object rises.
class BlobShadow final : public scene::Component {
public:
    float Radius = 0.5f;       ///< world units, at the object's scale 1
    float Opacity = 0.35f;     ///< darkness at the centre, 0..1
    float Softness = 0.6f;     ///< the outer part of the radius that fades out, 0 (hard) to 1
    float GroundHeight = 0.0f; ///< world y of the floor the disc lies on
    /// Height of the object above the floor at which the shadow has faded away; 0 keeps it as is.
    float FadeHeight = 4.0f;

    /// The disc to draw now, or nothing when it would not show (faded out, no size).
    std::optional<BlobShadowInstance> GetInstance() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(scene::FieldVisitor& v) override;
};

} // namespace platform::render::components
