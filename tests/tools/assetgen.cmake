# tests: the art generator (image sizes and frame grids, transparency, feet on the ground line,
# byte-identical reruns)
vanto_test(tools_assetgen_tests
  SOURCES AssetgenTest.cpp
  LIBS PkgConfig::CAIRO)
target_compile_definitions(tools_assetgen_tests PRIVATE VANTO_ASSETGEN="$<TARGET_FILE:assetgen>")
add_dependencies(tools_assetgen_tests assetgen)
