# The browser build's libraries. scripts/web compiles the C and C++ ones from source into one
# folder and links the header-only ones in beside them; the configure step is given that folder in
# BX_WEB_PREFIX (the environment, or -D). Each gets the target name the native build's packages
# give it, so the folders' CMake lists are the same in both builds.
set(BX_WEB_PREFIX "$ENV{BX_WEB_PREFIX}" CACHE PATH "folder holding the browser build's libraries (scripts/web makes it)")
if(NOT BX_WEB_PREFIX OR NOT EXISTS "${BX_WEB_PREFIX}/include/SDL2/SDL.h")
  message(FATAL_ERROR "the browser build's libraries are missing; build with scripts/web, which makes them")
endif()

# bx_web_library(<target> LIBS <names...> INCLUDES <folders under include/...> DEFINES <definitions...>)
function(bx_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(name IN LISTS ARG_LIBS)
    set(file "${BX_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${target}: ${file} is missing; scripts/web builds it")
    endif()
    list(APPEND files "${file}")
  endforeach()
  set(dirs "${BX_WEB_PREFIX}/include")
  foreach(dir IN LISTS ARG_INCLUDES)
    list(APPEND dirs "${BX_WEB_PREFIX}/include/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
  if(ARG_DEFINES)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
  endif()
endfunction()

bx_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
bx_web_library(PkgConfig::SDL2TTF LIBS SDL2_ttf harfbuzz freetype INCLUDES SDL2)
bx_web_library(PkgConfig::SDL2MIXER LIBS SDL2_mixer INCLUDES SDL2)
bx_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
bx_web_library(SQLite::SQLite3 LIBS sqlite3)
bx_web_library(glm::glm)
bx_web_library(nlohmann_json::nlohmann_json)
bx_web_library(CLI11::CLI11)
# Logging and its formatter from their headers alone: there is no browser build of either library.
bx_web_library(spdlog::spdlog DEFINES FMT_HEADER_ONLY)
# The renderer's GL comes from the toolchain (WebGL 2) and needs no loader.
add_library(bx_gl INTERFACE)
