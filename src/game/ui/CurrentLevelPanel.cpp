/*
 * Fills two labels on demand, one with the level number and one with the theme's name. Each is
 * handled on its own, so a missing theme label does not stop the number from being written.
 */
#include "game/ui/CurrentLevelPanel.h"

#include "levels/ProgressionInfo.h"
#include "platform/app/Engine.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/Theme.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/TypeRegistry.h"

#include <charconv>

namespace game {

void CurrentLevelPanel::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_view", _view);
    v.Field("_levelPrefix", _levelPrefix);
    v.Field("_themeView", _themeView);
}

void CurrentLevelPanel::Methods(platform::scene::MethodList& m) {
    m.Add("UpdateView", &CurrentLevelPanel::UpdateView);
}

void CurrentLevelPanel::UpdateView() {
    if (auto* theme = _themeView.TryGet()) {
        using platform::render::components::RenderSystem;
        const auto* render = GetEngine().TryGetSubsystem<RenderSystem>();
        const auto* active = render ? render->TryGetTheme() : nullptr;
        // Without a render system or an active theme the text is set to empty, which clears a name
        // left by an earlier call.
        theme->SetText(active ? std::string_view(active->Name) : std::string_view());
    }
    auto* text = _view.TryGet();
    if (!text) return;
    char digits[16];
    // The stored level counts from 0, so 0 is shown as 1. It is widened before the addition.
    const auto end = std::to_chars(digits, digits + sizeof digits,
                                   static_cast<long long>(levels::ProgressionInfo::CurrentLevel) + 1)
                         .ptr;
    _buffer.assign(_levelPrefix);
    _buffer.append(digits, end);
    text->SetText(_buffer);
}

} // namespace game
