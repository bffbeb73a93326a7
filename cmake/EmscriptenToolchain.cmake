# The browser build's toolchain: the emscripten on the PATH, wherever its package put it (its own
# CMake platform file does the rest). scripts/web sets EM_CONFIG and EM_CACHE for it.
find_program(BX_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND "${BX_EM_CONFIG}" EMSCRIPTEN_ROOT OUTPUT_VARIABLE BX_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include("${BX_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
