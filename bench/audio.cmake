# bench: audio
find_program(VANTO_OGGENC oggenc REQUIRED)
add_executable(bench_audio audio/MixBench.cpp)
target_link_libraries(bench_audio PRIVATE morv vanto_test_support)
target_compile_definitions(bench_audio PRIVATE VANTO_OGGENC="${VANTO_OGGENC}")
vanto_warnings(bench_audio)
