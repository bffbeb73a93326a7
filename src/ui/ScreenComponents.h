#pragma once
// The screen module's components: requests for screens, the record of each created screen, and
// the announcements that the UI changed.

#include "platform/scene/Object.h"

namespace ui {

class ECSUIScreen;

/// The identifier that asks to hide the active screen of a layer without showing another.
inline constexpr int NoScreen = -100;

/// A request, on an entity of its own: show screen `ID` of `Layer` (`NoScreen`: show none).
struct ShowScreenTag {
    int Layer = 0;
    int ID = 0;
};

/// One created screen, on the screen's own entity.
struct UIScreen {
    int Layer = 0;
    int ID = 0;
    /// True while this screen is the one last shown on its layer.
    bool Active = false;
    platform::scene::Ref<ECSUIScreen> Screen;
};

/// On a screen's entity in the frame it was shown; removed when the "UICore" group next runs.
struct ScreenUpdateTag {};

/// On an entity of its own: the UI changed in this frame; removed at the end of the frame.
struct UIUpdate {};

} // namespace ui
