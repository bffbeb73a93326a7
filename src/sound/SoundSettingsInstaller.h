#pragma once

#include "core/ASOInstaller.h"

namespace sound {

/// Binds a new `SoundSettings` (which loads the stored flag) under its own type; the container owns it.
class SoundSettingsInstaller final : public core::ASOInstaller {
public:
    void Install(core::IContainer& container) override;
};

} // namespace sound
