#pragma once
// The button of an on/off setting: a tap flips and saves the setting, shows the view of the new
// state and gives the button a short scale pulse.

#include "core/AppContainer.h"
#include "core/InjectorException.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "toggle/PersistedToggle.h"

#include <typeinfo>

namespace toggle {

class ToggleButton : public platform::scene::Component {
public:
    /// Takes the setting from the application container; without it, it reports the container's
    /// error once and every tap does nothing.
    void Awake() override;
    void OnPointerDown(const platform::scene::PointerEventData& eventData) override;
    bool HandlesPointerEvents() const override { return true; }
    void Fields(platform::scene::FieldVisitor& v) override;

    /// Shows `_activeView` while the process-wide switch is on and `_inActiveView` while it is off.
    void UpdateView();

    platform::scene::Ref<platform::scene::Transform> _activeView;
    platform::scene::Ref<platform::scene::Transform> _inActiveView;

protected:
    /// The setting from the application container (throws the container's error when it is not there).
    using Find = PersistedToggle& (*)(core::AppContainer* app);
    template <class Setting>
    static PersistedToggle& FindIn(core::AppContainer* app) {
        if (!app) throw core::InjectorException(typeid(Setting));
        return *app->Component<Setting>();
    }

    /// `name` is the button's type as files name it, for its error line; `process` the switch it shows.
    ToggleButton(const char* name, Switch process, Find find) : _name(name), _switch(process), _find(find) {}
    /// After a tap has switched the setting and the view.
    virtual void Switched() {}

private:
    const char* _name;
    Switch _switch;
    Find _find;
    PersistedToggle* _setting = nullptr;
};

} // namespace toggle
