# quarn: painter sources
target_sources(quarn PRIVATE
)
