#include "core/SOInstaller.h"

#include "core/detail/RegisterEntry.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace core {

void SOInstaller::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_components", _components);
}

void SOInstaller::Install(IContainer& container) {
    for (const auto& item : _components)
        detail::RegisterEntry(item.TryGetObject(), container);
}

} // namespace core
