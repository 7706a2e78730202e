# quarn: audio sources
target_sources(quarn PRIVATE
  backend/Sound.cpp
  backend/Music.cpp
)
