# The browser build of bx: a page (web/), the game's JavaScript and WebAssembly, and one data
# package holding the assets and the font, all in one folder a static file server can serve.
set(BX_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(BX_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "the font bundled with the browser build's data, found in the browser where the native build finds it")
if(NOT EXISTS "${BX_WEB_FONT}")
  message(FATAL_ERROR "${BX_WEB_FONT} is missing (Debian's fonts-dejavu-core installs it)")
endif()

set_target_properties(bx PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BX_WEB_SITE}")
target_link_options(bx PRIVATE
  # The libraries come from scripts/web's build, never the toolchain's downloaded ports.
  -sUSE_SDL=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # The frames are the page's; the runtime stays up when main returns.
  -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]"
  # SDL's audio start-up resumes the browser's audio on the first tap through these helpers (read
  # from a file: their names start with a dollar sign, which no shell passes on untouched).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-functions.txt"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${BX_WEB_FONT}@${BX_WEB_FONT}"
  "SHELL:--exclude-file *.md")
set_property(TARGET bx APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/pre.js")

# The page and its static files beside the game.
file(GLOB_RECURSE bx_web_assets CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
set_property(TARGET bx APPEND PROPERTY LINK_DEPENDS ${bx_web_assets})
set(bx_web_page index.html manifest.webmanifest page.js page.css)
set(bx_web_copies "")
foreach(file IN LISTS bx_web_page)
  add_custom_command(OUTPUT "${BX_WEB_SITE}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/web/${file}" "${BX_WEB_SITE}/${file}"
    DEPENDS "${PROJECT_SOURCE_DIR}/web/${file}")
  list(APPEND bx_web_copies "${BX_WEB_SITE}/${file}")
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT "${BX_WEB_SITE}/icon-192.png" "${BX_WEB_SITE}/icon-512.png"
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/web/make-icons.py" "${BX_WEB_SITE}"
  DEPENDS "${PROJECT_SOURCE_DIR}/web/make-icons.py")
add_custom_target(bx_web_page DEPENDS ${bx_web_copies} "${BX_WEB_SITE}/icon-192.png" "${BX_WEB_SITE}/icon-512.png")
add_dependencies(bx bx_web_page)

# The navigation module runs beside the game.
include(${PROJECT_SOURCE_DIR}/cmake/WebNav.cmake)
bx_web_nav_files(bx DESTINATION "${BX_WEB_SITE}")
