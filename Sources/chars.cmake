# vanto_game: chars sources
target_sources(vanto_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GrapleHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerAgent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerBlondie.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerBullie.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerProfessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeCannon.cpp
)
