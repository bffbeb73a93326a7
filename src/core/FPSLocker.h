#pragma once

#include "platform/scene/Component.h"

namespace core {

/// Fixes the frame rate once when created: vertical sync off, the target frame rate set, then the
/// component removes itself. The setting stays for the rest of the run.
class FPSLocker final : public platform::scene::Component {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    void Awake() override;

    int _targetFPS = 60;
    /// Kept for scene files made in the editor; the engine never consults it.
    bool _lockInEditor = true;
};

} // namespace core
