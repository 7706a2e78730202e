# bench: startup
# Process start to the first non-black frame of the real executable (needs DISPLAY).
add_executable(bench_startup startup/StartupBench.cpp)
target_link_libraries(bench_startup PRIVATE X11::X11)
vanto_warnings(bench_startup)
