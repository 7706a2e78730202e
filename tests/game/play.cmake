# tests: the levels as played. Sanity checks over the compiled level files.
vanto_test(game_play_levels_test
  SOURCES play/LevelSanityTest.cpp
  LIBS vanto_levelformat vanto_game)
add_dependencies(game_play_levels_test vanto_rundir)
