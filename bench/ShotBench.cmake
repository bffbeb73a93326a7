# The shot's benchmark runs the shot's scenario, as the shot's tests do.
add_executable(bx_bench_shot ShotBench.cpp)
target_link_libraries(bx_bench_shot PRIVATE bx_scenarios bx_game_types benchmark::benchmark bx_warnings)
target_compile_definitions(bx_bench_shot PRIVATE BX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
