# tests: quarn world
vanto_test(quarn_world_tests
  SOURCES
    world/SpriteTest.cpp
    world/TilemapTest.cpp
    world/CollisionLayerTest.cpp
    world/SceneTest.cpp
    world/MathTest.cpp
  LIBS quarn)
# Replaces the global allocator to count allocations, so it runs in an executable of its own.
vanto_test(quarn_world_allocation_tests
  SOURCES world/NoAllocationTest.cpp
  LIBS quarn)
