# tests: game core (modes, clock, input, head-up display, level files and scripts through the
# harness); the real executable with real X input.
vanto_test(game_core_test
  SOURCES
    core/HudTest.cpp
    core/InputTest.cpp
    core/LevelFileTest.cpp
    core/LevelScriptTest.cpp
    core/ModesTest.cpp
  LIBS vanto_harness)
vanto_test(game_core_e2e_test
  SOURCES core/EndToEndTest.cpp
  LIBS vanto_harness)
add_dependencies(game_core_e2e_test vanto vanto_rundir)
