#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/components/UiComponents.h"

#include <string>

namespace game {

/// A label showing the 1-based number of the level being played, and beside it the name of the
/// theme the level is drawn in. It changes only when UpdateView is called, by whichever UI event
/// the scene wires to it (a screen being shown).
class CurrentLevelPanel final : public platform::scene::Component {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& m);

    /// `_levelPrefix` followed by the saved level number + 1.
    void UpdateView();

    platform::scene::Ref<platform::ui::components::Text> _view;
    /// Optional: shows the active theme's name (empty while no level has named one).
    platform::scene::Ref<platform::ui::components::Text> _themeView;
    std::string _levelPrefix;

private:
    std::string _buffer;
};

} // namespace game
