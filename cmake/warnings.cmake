# -Wnull-dereference stays off: at -O2 it reports libstdc++'s own stream internals.
function(skylorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wformat=2 -Werror)
endfunction()
