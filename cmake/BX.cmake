# bx_library(<name> SOURCES <files...> DEPS <targets...>)
# One static library per source folder; include paths start at src/.
function(bx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE bx_warnings)
endfunction()

# bx_test(<name> SOURCES <files...> DEPS <targets...> [LABELS <labels...>])
# One test program per test folder; every TEST becomes its own ctest entry.
function(bx_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock bx_warnings)
  target_compile_definitions(${name} PRIVATE BX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Unity builds include test files into one another; gtest fixtures in anonymous namespaces then
  # look like header types to the compiler, which is harmless here.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  # An empty value would shift the property list, so each property goes in only when it has one.
  set(props "")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  if(BX_ASAN)
    list(APPEND props ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
  endif()
  if(props)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
