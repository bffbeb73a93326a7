#pragma once

#include "platform/scene/TypeRegistry.h"

namespace views {

/// Registers the view module's component and asset types for files.
void RegisterViewsTypes(platform::scene::TypeRegistry& types);

} // namespace views
