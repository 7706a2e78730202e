# tests: game foes (soldiers, blood and the level objects in the running game, through the harness)
vanto_test(game_foes_test
  SOURCES
    foes/Level2Test.cpp
    foes/LevelObjectTest.cpp
    foes/LooksTest.cpp
    foes/SoldierTest.cpp
  LIBS vanto_harness)
