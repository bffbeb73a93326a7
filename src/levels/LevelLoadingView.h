#pragma once

#include "platform/scene/Component.h"

namespace levels {

/// What a spawner shows while a level loads; optional.
class LevelLoadingView : public platform::scene::Component {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// `progress` from 0 to 1.
    virtual void RecordProgress(float progress) = 0;
};

} // namespace levels
