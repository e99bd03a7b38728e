# The synth, the loudness meter it masters with (which the suite measures the game's mix with
# too) and the meter's command for any recording.
set(synth_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(skylorn_loudness STATIC ${synth_dir}/loudness_meter.cpp)
target_include_directories(skylorn_loudness PUBLIC ${synth_dir})
skylorn_warnings(skylorn_loudness)
# The content is made on the build machine: the browser build's suite needs only the meter.
if(EMSCRIPTEN)
  return()
endif()

add_executable(audio_synth ${synth_dir}/audio_synth.cpp ${synth_dir}/mastering.cpp
  ${synth_dir}/music.cpp ${synth_dir}/ogg_file.cpp ${synth_dir}/sound_effects.cpp
  ${synth_dir}/synth_parts.cpp)
target_include_directories(audio_synth SYSTEM PRIVATE ${STB_INCLUDE_DIRS})
target_link_libraries(audio_synth PRIVATE skylorn_loudness PkgConfig::VORBISENC)

add_executable(audio_meter ${synth_dir}/audio_meter.cpp)
target_link_libraries(audio_meter PRIVATE skylorn_loudness)

foreach(tool audio_synth audio_meter)
  set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
  skylorn_warnings(${tool})
endforeach()
