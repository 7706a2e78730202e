# quarn: runtime sources
target_sources(quarn PRIVATE
  Trace.cpp
  Blob.cpp
)
