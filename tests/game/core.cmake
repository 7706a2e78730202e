# tests: game core
vanto_test(game_core_test
  SOURCES
    core/ModesTest.cpp
  LIBS vanto_harness)
