# The suite compiled with emcc and run by node: every test but those that draw with the
# desktop's GL or start SDL, whose browser build reaches for the page (the browser tests in
# tests/web/ cover those).
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER test_sources EXCLUDE REGEX
  "/backends/gl/test_gl_(mipmaps|program_cache|renderer|stream_buffer)\\.cpp$")
list(FILTER test_sources EXCLUDE REGEX "/backends/sdl/|/player/test_Controls_desktop_tilt\\.cpp$")
# The services server and the HTTP client are desktop programs.
list(FILTER test_sources EXCLUDE REGEX "/server/|/backends/net/")
add_executable(skylorn_tests ${test_sources})
target_include_directories(skylorn_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(skylorn_tests PRIVATE SKYLORN_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
target_link_libraries(skylorn_tests PRIVATE skylorn_app skylorn_platform_audio skylorn_bench_scenes
  skylorn_counted_new skylorn_loudness SQLite::SQLite3 GTest::gtest GTest::gmock GTest::gtest_main)
skylorn_warnings(skylorn_tests)
target_compile_options(skylorn_tests PRIVATE
  "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/node/without_death_tests.h")
# Node reaches the machine's files as they are (the content, the temporary folders); the wasm
# is read at once, since node's fetch takes no file paths. The backends link against WebGL 2,
# as in the page, though no test here opens a context.
target_link_options(skylorn_tests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/node/node_environment.js")
set_property(TARGET skylorn_tests APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/node/node_environment.js)

# What node lacks, these run on the desktop only: file locks another program can hold, shared
# memory for SQLite's write-ahead log, a full disk to fill and fork (the browser keeps its store
# elsewhere), and a font catalogue to find the game's font in.
set(desktop_only
  SqliteStoreCrash.*
  SqliteStoreTest.EveryWriteIsOnDiskAtOnceAndAReopenFindsIt
  SqliteStoreTest.WritesWhileAnotherProgramHoldsTheFileAreKeptUntilItIsFree
  LocalGameServicesTest.ReportsTheFileDoesNotTakeInTimeAreKeptUntilItIsFree
  Troubles/StoreOutOfReach.IsLeftAsItIsAndTheRunGoesOnInMemory/DiskFull
  FontFaceTest.*
  *TextDocumentAsset.TheGameFontDrawsEveryCharacter*)
list(JOIN desktop_only ":" excluded)
add_test(NAME web_unit COMMAND node $<TARGET_FILE:skylorn_tests> --gtest_filter=-${excluded})
set_tests_properties(web_unit PROPERTIES ENVIRONMENT "SKYLORN_ASSETS=${CMAKE_SOURCE_DIR}/assets")
