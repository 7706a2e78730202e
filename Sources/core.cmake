# vanto_game: core sources
target_sources(vanto_game PRIVATE
  Level.cpp
  Vanto.cpp
)
