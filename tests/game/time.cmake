# tests: game time
vanto_test(game_time_test
  SOURCES
    time/TimeTravelTest.cpp
    time/TimelineTest.cpp
    time/PlayerTest.cpp
    time/PlayerOnMapTest.cpp
  LIBS vanto_game)
# The player base in the running game (level 1's team, turns, a visible leap) through the harness.
vanto_test(game_time_play_test
  SOURCES time/PlayerInGameTest.cpp
  LIBS vanto_harness)
