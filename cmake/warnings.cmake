# Warnings are errors in debug and test builds (and so in CI); a player's optimised
# `make run` on another compiler release only warns, so a new diagnostic never stops the game
# from building. -Wnull-dereference stays off: at -O2 it reports libstdc++'s stream internals.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(werror_default ON)
else()
  set(werror_default OFF)
endif()
option(SKYLORN_WERROR "Treat compiler warnings as errors" ${werror_default})

function(skylorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wformat=2)
  # EM_ASM's JavaScript names its arguments $0, $1, ..., which -Wpedantic takes for C++ names.
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
  endif()
  if(SKYLORN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
