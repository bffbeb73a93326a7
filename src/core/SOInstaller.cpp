/*
 * Has each listed config asset register itself, labelling errors with the installer's own path.
 */
#include "core/SOInstaller.h"

#include "core/detail/RegisterEntry.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldVisitor.h"

namespace core {

void SOInstaller::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_components", _components);
}

void SOInstaller::Install(IContainer& container) {
    const std::string owner = "the installer \"" + GetPath() + "\"";
    // An unset third entry is reported as _components[2], after the first two have registered.
    for (std::size_t i = 0; i < _components.size(); ++i)
        detail::RegisterEntry(_components[i].TryGetObject(), container, owner, "_components", i);
}

} // namespace core
