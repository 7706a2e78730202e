# quarn: highscore sources
target_sources(quarn PRIVATE
)
