#pragma once

#include "platform/scene/TypeRegistry.h"

namespace views {

/// Registers the view module's component and asset types for files.
void RegisterViewTypes(platform::scene::TypeRegistry& types);

} // namespace views
