# tests: quarn painter
# Batching and fonts against a recording device (no GL needed).
vanto_test(quarn_painter_test
  SOURCES painter/PainterBatchingTest.cpp painter/TovaskTest.cpp
  LIBS quarn)
# Pixels read back from a real window and GL context (needs DISPLAY).
vanto_test(quarn_painter_pixels_test
  SOURCES painter/PainterPixelsTest.cpp
  LIBS quarn OpenGL::GL)
