# tests: quarn runtime
vanto_test(quarn_runtime_scheduler_tests
  SOURCES runtime/SchedulerTest.cpp
  LIBS quarn)
