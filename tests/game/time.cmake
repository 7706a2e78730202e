# tests: game time
vanto_test(game_time_test
  SOURCES
    time/TimeTravelTest.cpp
    time/TimelineTest.cpp
    time/PlayerTest.cpp
    time/PlayerOnMapTest.cpp
  LIBS vanto_game)
