# vanto_game: foes sources
target_sources(vanto_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Blood.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Boss.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Car.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Computer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Door.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gatter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Glass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Window.cpp
)
