#include "core/MonoInstaller.h"
#include "core/detail/RegisterEntry.h"
#include "platform/scene/FieldVisitor.h"

namespace core {

void MonoInstaller::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_monoItems", _monoItems);
    v.Field("_soItems", _soItems);
}

void MonoInstaller::Install(IContainer& container) {
    for (const auto& item : _monoItems)
        detail::RegisterEntry(item.TryGetObject(), container);
    for (const auto& item : _soItems)
        detail::RegisterEntry(item.TryGetObject(), container);
}

} // namespace core
