# tests: quarn runtime
vanto_test(quarn_runtime_tests
  SOURCES runtime/SchedulerTest.cpp runtime/ScreensTest.cpp
  LIBS quarn)
