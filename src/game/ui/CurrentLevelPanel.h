#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/components/UiComponents.h"

#include <string>

namespace game {

/// A label showing the 1-based number of the level being played. It changes only when
/// UpdateView is called, by whichever UI event the scene wires to it (a screen being shown).
class CurrentLevelPanel final : public platform::scene::Component {
public:
    void Fields(platform::scene::FieldVisitor& v) override;
    static void Methods(platform::scene::MethodList& m);

    /// `_levelPrefix` followed by the saved level number + 1.
    void UpdateView();

    platform::scene::Ref<platform::ui::components::Text> _view;
    std::string _levelPrefix;

private:
    std::string _buffer;
};

} // namespace game
