#include "platform/haptics/Haptics.h"

#include "platform/haptics/SilentHaptics.h"
#include "platform/trace/Trace.h"

#include <string>

namespace platform::haptics {

Haptics& Haptics::Get() {
    static Haptics haptics;
    return haptics;
}

Haptics::Haptics() : _backEnd(std::make_unique<SilentHaptics>()) {}

std::unique_ptr<IHapticsBackEnd> Haptics::SetBackEnd(std::unique_ptr<IHapticsBackEnd> backEnd) {
    if (!backEnd) backEnd = std::make_unique<SilentHaptics>();
    _backEnd.swap(backEnd);
    return backEnd;
}

void Haptics::Play(HapticKind kind) {
    // Building the event costs allocations; a round without a trace must not pay for them.
    if (Trace::Get().IsOpen()) Trace::Get().Emit("haptic", {{"kind", std::string(KindName(kind))}});
    _backEnd->Play(kind, GetPattern(kind));
}

void Haptics::Update() {
    _backEnd->Update();
}

} // namespace platform::haptics
