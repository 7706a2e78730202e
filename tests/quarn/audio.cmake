# tests: quarn audio
find_program(VANTO_OGGENC oggenc REQUIRED)

add_executable(quarn_audio_probe audio/PlayProbe.cpp)
target_link_libraries(quarn_audio_probe PRIVATE quarn)
vanto_warnings(quarn_audio_probe)

vanto_test(quarn_audio_test
  SOURCES audio/SoundTest.cpp
  LIBS quarn)
add_dependencies(quarn_audio_test quarn_audio_probe)
target_compile_definitions(quarn_audio_test PRIVATE
  VANTO_OGGENC="${VANTO_OGGENC}"
  VANTO_QUARN_AUDIO_PROBE="$<TARGET_FILE:quarn_audio_probe>")
