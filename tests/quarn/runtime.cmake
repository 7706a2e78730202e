# tests: quarn runtime
vanto_test(quarn_runtime_tests
  SOURCES runtime/SchedulerTest.cpp runtime/ScreensTest.cpp
  LIBS quarn)
vanto_test(quarn_runtime_starter_tests
  SOURCES runtime/StarterTest.cpp
  LIBS quarn)
