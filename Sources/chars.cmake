# vanto_game: chars sources
target_sources(vanto_game PRIVATE
)
