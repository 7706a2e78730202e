# tests: Morv graphics (real GL in the application's window)
vanto_test(morv_graphics_test
  SOURCES
    Graphics/GLTestSupport.cpp
    Graphics/GraphicsStateTest.cpp
    Graphics/ProgramTest.cpp
    Graphics/TextureTest.cpp
  LIBS morv)
target_include_directories(morv_graphics_test SYSTEM PRIVATE ${STB_INCLUDE_DIR})
