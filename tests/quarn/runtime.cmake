# tests: quarn runtime
vanto_test(quarn_runtime_tests
  SOURCES runtime/SchedulerTest.cpp runtime/ScreensTest.cpp
  LIBS quarn)
vanto_test(quarn_runtime_starter_tests
  SOURCES runtime/StarterTest.cpp
  LIBS quarn)
vanto_test(quarn_runtime_loader_tests
  SOURCES runtime/LoaderTest.cpp
  LIBS quarn)
vanto_test(quarn_runtime_loader_errors_tests
  SOURCES runtime/LoaderErrorsTest.cpp
  LIBS quarn)
