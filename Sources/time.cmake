# vanto_game: time sources
target_sources(vanto_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DestructibleSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeTravelSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimedSpriteInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Timeline.cpp
)
