# bench: peers
# The painter benchmark's workload on other frameworks, run beside it by scripts/bench.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_executable(bench_sdl2 peers/SdlBunnymark.cpp)
target_include_directories(bench_sdl2 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(bench_sdl2 PRIVATE PkgConfig::SDL2)
vanto_warnings(bench_sdl2)
