# quarn: world sources
target_sources(quarn PRIVATE
)
