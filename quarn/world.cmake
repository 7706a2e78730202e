# quarn: world sources
target_sources(quarn PRIVATE
  math/Vector2.cpp
  math/Random.cpp
  Rectangle.cpp
  Animation.cpp
  Sprite.cpp
  Tile.cpp
  Tileset.cpp
  Tilemap.cpp
  CollisionLayer.cpp
  Scene.cpp
)
