# quarn: audio sources
target_sources(quarn PRIVATE
)
