/*
 * Runs the life of a "+N" label from one number, its Age. Show fills in the text and resets tint,
 * age and position; Run then ages the label each frame and derives height, size and opacity from
 * that age. A negative Age marks an idle label, which Run skips until Show sets it to zero again.
 */
#include "game/systems/MultiplyLabelSystem.h"

#include <algorithm>
#include <charconv>

namespace game {

void MultiplyLabelSystem::Show(MultiplyLabel& label, int copies) {
    auto* text = label.Label.TryGet();
    if (!text || copies <= 0) return;
    // The plus sign leaves 15 characters, enough for the 10 digits of the largest 32-bit int, so
    // the conversion cannot run out of room.
    char digits[16] = {'+'};
    const auto end = std::to_chars(digits + 1, digits + sizeof digits, copies).ptr;
    text->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    text->Color = label.Tint;
    label.Age = 0.0f;
    if (auto* t = label.Transform.TryGet()) t->SetLocalPosition(label.Rest);
}

void MultiplyLabelSystem::Run() {
    if (_labels.IsEmpty() || !_time) return;
    const float dt = _time->DeltaTime;
    for (ecs::Entity e : _labels) {
        MultiplyLabel& label = _labels.Get<MultiplyLabel>(e);
        if (label.Age < 0.0f) continue;
        label.Age += dt;
        auto* text = label.Label.TryGet();
        platform::scene::Transform* t = label.Transform.TryGet();
        if (!text || !t) continue;
        if (label.Age >= Lifetime) {
            text->SetText({});
            label.Age = -1.0f;
            continue;
        }
        const float k = label.Age / Lifetime;
        // Out fast, then easing: the number jumps off the gate and hangs a moment.
        const float rise = 1.0f - (1.0f - k) * (1.0f - k);
        t->SetLocalPosition(label.Rest + glm::vec3(0.0f, Rise * rise, 0.0f));
        // The size starts at 1.6 times normal and is back to normal at k = 0.2, which is 0.15
        // seconds in.
        const float pop = 1.0f + 0.6f * std::max(0.0f, 1.0f - k * 5.0f);
        text->CharacterSize = 1.3f * pop;
        // Opacity stays full until k = 0.6, then falls evenly to zero.
        text->Color.A = std::clamp(2.5f * (1.0f - k), 0.0f, 1.0f);
    }
}

} // namespace game
