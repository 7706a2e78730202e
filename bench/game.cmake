# bench: game
# Frame cost and memory of recorded play through the simulation harness (needs DISPLAY).
add_executable(bench_game game/GameBench.cpp)
target_link_libraries(bench_game PRIVATE vanto_harness)
vanto_warnings(bench_game)
