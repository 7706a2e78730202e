# tests: Morv audio
find_program(VANTO_OGGENC oggenc REQUIRED)

vanto_test(morv_audio_mixer_test
  SOURCES Audio/MixerTest.cpp Audio/SoundTest.cpp
  LIBS morv)
target_include_directories(morv_audio_mixer_test SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_definitions(morv_audio_mixer_test PRIVATE VANTO_OGGENC="${VANTO_OGGENC}")

# A real-time ALSA device for provoking underruns, loaded by the probe through its .asoundrc.
add_library(vanto_clocked_device MODULE Audio/ClockedDevice.c)
target_link_libraries(vanto_clocked_device PRIVATE ALSA::ALSA)
# Plugins name their entry symbol the shared-library way.
target_compile_definitions(vanto_clocked_device PRIVATE PIC)
vanto_warnings(vanto_clocked_device)

add_executable(morv_audio_probe Audio/AudioProbe.cpp)
target_link_libraries(morv_audio_probe PRIVATE morv)
vanto_warnings(morv_audio_probe)

vanto_test(morv_audio_output_test
  SOURCES Audio/OutputTest.cpp
  LIBS morv)
add_dependencies(morv_audio_output_test morv_audio_probe vanto_clocked_device)
target_compile_definitions(morv_audio_output_test PRIVATE
  VANTO_OGGENC="${VANTO_OGGENC}"
  VANTO_AUDIO_PROBE="$<TARGET_FILE:morv_audio_probe>"
  VANTO_CLOCKED_DEVICE="$<TARGET_FILE:vanto_clocked_device>")
