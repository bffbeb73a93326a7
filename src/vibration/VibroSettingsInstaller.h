#pragma once

#include "core/ASOInstaller.h"

namespace vibration {

/// Binds a new `VibroSettings` (which loads the stored flag) under its own type; the container owns it.
class VibroSettingsInstaller final : public core::ASOInstaller {
public:
    void Install(core::IContainer& container) override;
};

} // namespace vibration
