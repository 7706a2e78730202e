# tests: Morv core
vanto_test(morv_json_test SOURCES JsonTest.cpp ClockTest.cpp LIBS morv)
vanto_test(quarn_blob_test SOURCES BlobTest.cpp ${PROJECT_SOURCE_DIR}/quarn/Blob.cpp)
target_include_directories(quarn_blob_test PRIVATE ${PROJECT_SOURCE_DIR})
vanto_test(morv_window_test SOURCES WindowTest.cpp LIBS morv)

add_executable(morv_entry_probe EntryProbe.cpp)
target_link_libraries(morv_entry_probe PRIVATE morv)
vanto_warnings(morv_entry_probe)
vanto_test(morv_entry_test SOURCES EntryTest.cpp)
target_compile_definitions(morv_entry_test PRIVATE ENTRY_PROBE="$<TARGET_FILE:morv_entry_probe>")
add_dependencies(morv_entry_test morv_entry_probe)
