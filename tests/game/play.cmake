# tests: the levels as played. Sanity checks over the compiled level files; recorded playthroughs
# of the whole game from input scripts (play/scripts).
vanto_test(game_play_levels_test
  SOURCES play/LevelSanityTest.cpp
  LIBS vanto_levelformat vanto_game)
add_dependencies(game_play_levels_test vanto_rundir)
vanto_test(game_play_runs_test
  SOURCES play/PlaythroughTest.cpp
  LIBS vanto_harness)

# A run of input scripts played with the state printed as it goes (see PlayTrace.cpp).
add_executable(game_play_trace play/PlayTrace.cpp)
target_link_libraries(game_play_trace PRIVATE vanto_harness vanto_test_support)
vanto_warnings(game_play_trace)
