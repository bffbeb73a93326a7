#pragma once

#include <string>

namespace platform::render::detail {

/// Compiles and links a vertex + fragment program; 0 and `error` with the compiler's log on failure.
unsigned CreateProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                       std::string& error);

} // namespace platform::render::detail
