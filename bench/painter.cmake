# bench: painter
# Bunnymark: many moving images of one texture through the shader painter (needs DISPLAY).
add_executable(painter_bench painter/Bunnymark.cpp)
target_include_directories(painter_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(painter_bench PRIVATE quarn OpenGL::GL vanto_test_support)
vanto_warnings(painter_bench)
