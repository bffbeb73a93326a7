# The browser build's navigation. The navigation library runs there as its own WebAssembly module
# (npm's build of it, pinned with its checksum in web/nav/package-lock.json), which
# web/nav/bx_nav_pre.js loads before main and web/nav/bx_nav.js calls; src/platform/nav/web is
# the back end over that bridge.
#
#   bx_web_nav                          link options every program over the back end needs
#   bx_web_nav_files(<target> [DESTINATION <dir>])
#                                       copies the module's loader and code next to <target>'s
#                                       output (or into <dir>: the folder holding index.html)

set(BX_WEB_NAV_DIR "${CMAKE_CURRENT_LIST_DIR}/../web/nav")
cmake_path(NORMAL_PATH BX_WEB_NAV_DIR)
set(BX_WEB_NAV_DIST "${BX_WEB_NAV_DIR}/node_modules/@recast-navigation/wasm/dist"
    CACHE PATH "Folder holding recast-navigation.wasm.js and recast-navigation.wasm.wasm")
set(BX_WEB_NAV_MODULE "${BX_WEB_NAV_DIST}/recast-navigation.wasm.js" "${BX_WEB_NAV_DIST}/recast-navigation.wasm.wasm")

if(NOT EXISTS "${BX_WEB_NAV_DIST}/recast-navigation.wasm.wasm"
   OR "${BX_WEB_NAV_DIR}/package-lock.json" IS_NEWER_THAN "${BX_WEB_NAV_DIST}/recast-navigation.wasm.wasm")
  find_program(BX_NPM npm REQUIRED)
  message(STATUS "Installing the navigation module from web/nav/package-lock.json")
  execute_process(COMMAND "${BX_NPM}" ci --no-audit --no-fund --ignore-scripts
                  WORKING_DIRECTORY "${BX_WEB_NAV_DIR}" RESULT_VARIABLE npm_result)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS "${BX_WEB_NAV_DIST}/recast-navigation.wasm.wasm")
    message(FATAL_ERROR "web/nav: npm ci failed (${npm_result}); the browser build needs the navigation module")
  endif()
endif()

if(NOT TARGET bx_web_nav)
  add_library(bx_web_nav INTERFACE)
  target_link_options(bx_web_nav INTERFACE "SHELL:--js-library ${BX_WEB_NAV_DIR}/bx_nav.js"
                      "SHELL:--pre-js ${BX_WEB_NAV_DIR}/bx_nav_pre.js")
  set_property(TARGET bx_web_nav APPEND PROPERTY INTERFACE_LINK_DEPENDS "${BX_WEB_NAV_DIR}/bx_nav.js"
                                                                        "${BX_WEB_NAV_DIR}/bx_nav_pre.js")
endif()

function(bx_web_nav_files target)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION "$<TARGET_FILE_DIR:${target}>")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND "${CMAKE_COMMAND}" -E make_directory "${ARG_DESTINATION}"
                     COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${BX_WEB_NAV_MODULE} "${ARG_DESTINATION}"
                     VERBATIM)
endfunction()
