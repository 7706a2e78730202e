# tests: quarn graphics (the device and images over real GL)
vanto_test(quarn_graphics_test
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/morv/Graphics/GLTestSupport.cpp
    graphics/GraphicsDeviceTest.cpp
    graphics/ImageTest.cpp
  LIBS quarn)
target_include_directories(quarn_graphics_test SYSTEM PRIVATE ${STB_INCLUDE_DIR})
