#pragma once

#include "platform/render/components/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

#include <vector>

namespace cameras {

/// One camera of the registry and the number it answers to.
struct CameraIDEntry {
    int ID = 0;
    platform::scene::Ref<platform::render::components::VirtualCamera> Camera;

    void Fields(platform::scene::FieldVisitor& v) {
        v.Field("ID", ID);
        v.Field("Camera", Camera);
    }
};

/// The scene's virtual cameras to register, in registration order. Identifiers may repeat: a
/// request for a shared one drives all of its cameras.
class CameraBindings final : public platform::scene::Component {
public:
    std::vector<CameraIDEntry> Cameras;

    void Fields(platform::scene::FieldVisitor& v) override { v.Field("Cameras", Cameras); }
};

} // namespace cameras
