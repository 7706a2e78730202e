# vanto_game: time sources
target_sources(vanto_game PRIVATE
)
