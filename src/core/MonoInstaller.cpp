/*
 * Registers the two item lists in order, building an owner label first so that a failing entry can
 * be located.
 */
#include "core/MonoInstaller.h"
#include "core/detail/RegisterEntry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"

namespace core {

void MonoInstaller::Fields(platform::scene::FieldVisitor& v) {
    v.Field("_monoItems", _monoItems);
    v.Field("_soItems", _soItems);
}

void MonoInstaller::Install(IContainer& container) {
    const std::string owner = "the installer on \"" + GetGameObject().GetName() + "\"";
    for (std::size_t i = 0; i < _monoItems.size(); ++i)
        detail::RegisterEntry(_monoItems[i].TryGetObject(), container, owner, "_monoItems", i);
    // Reached only once every mono item has registered; a throw here does not undo those
    // registrations.
    for (std::size_t i = 0; i < _soItems.size(); ++i)
        detail::RegisterEntry(_soItems[i].TryGetObject(), container, owner, "_soItems", i);
}

} // namespace core
