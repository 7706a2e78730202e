# quarn: graphics sources
target_sources(quarn PRIVATE
)
