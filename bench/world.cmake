# bench: world
add_executable(bench_world world/WorldBench.cpp)
target_link_libraries(bench_world PRIVATE quarn)
vanto_warnings(bench_world)
