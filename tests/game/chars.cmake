# tests: game chars (the four characters, their weapons and the projectiles in the real game,
# through the harness)
vanto_test(game_chars_test
  SOURCES
    chars/AgentTest.cpp
    chars/MechanicTest.cpp
    chars/ProfessorTest.cpp
    chars/ProjectileTest.cpp
    chars/RowdyTest.cpp
  LIBS vanto_harness)
