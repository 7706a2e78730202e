# vanto_game: foes sources
target_sources(vanto_game PRIVATE
)
