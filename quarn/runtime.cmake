# quarn: runtime sources
target_sources(quarn PRIVATE
  Trace.cpp
  Blob.cpp
  Boot.cpp
  Sys.cpp
  Starter.cpp
  Game.cpp
  EmptyScreen.cpp
  LoadingScreen.cpp
  Configuration.cpp
  Scheduler.cpp
  Loader.cpp
  backend/Loader.cpp
)
