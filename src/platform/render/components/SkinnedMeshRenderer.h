#pragma once

#include "platform/render/components/MeshRenderer.h"

namespace platform::render::components {

/// The body of a walking character: a coloured capsule unless told otherwise. It is a mesh
/// renderer so that enemies are drawn in the same instanced batches as everything else.
class SkinnedMeshRenderer final : public MeshRenderer {
public:
    SkinnedMeshRenderer() { Mesh = "Capsule"; }
};

} // namespace platform::render::components
