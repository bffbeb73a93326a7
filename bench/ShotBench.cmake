# The shot's benchmark shares its scene and fixture with the shot's tests.
add_executable(bx_bench_shot ShotBench.cpp)
target_link_libraries(bx_bench_shot PRIVATE bx_game_types bx_test_support benchmark::benchmark bx_warnings)
target_include_directories(bx_bench_shot PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bx_bench_shot PRIVATE BX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
