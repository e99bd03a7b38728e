# The suite compiled by emcc, for node (make web-unit): tests/node/ says how it runs. The
# game's page is another build's.
set_target_properties(skylorn PROPERTIES EXCLUDE_FROM_ALL ON)
include(${CMAKE_SOURCE_DIR}/tools/audio_synth/targets.cmake)
enable_testing()
add_subdirectory(tests)
