# Run by `cmake --install` (and so by CPack): writes the desktop entry with the binary's full
# installed path and installs it. A full path, because games/ is on the PATH of a Debian
# system's users but a user's own prefix (~/.local/games) is on no one's.
#   SKYLORN_DESKTOP_TEMPLATE     the entry, with @SKYLORN_DESKTOP_EXEC@ for the command
#   SKYLORN_DESKTOP_STAGING      a build folder to write the filled entry to
#   SKYLORN_DESKTOP_BINARY       the binary, relative to the prefix
#   SKYLORN_DESKTOP_DESTINATION  the entries' folder, relative to the prefix

# A relative prefix is taken from where the install runs, as the install itself takes it.
set(binary "${CMAKE_INSTALL_PREFIX}/${SKYLORN_DESKTOP_BINARY}")
cmake_path(ABSOLUTE_PATH binary NORMALIZE)
if(binary MATCHES "[\n\r]")
  message(FATAL_ERROR "a desktop entry cannot name a binary whose path holds a line break: ${binary}")
endif()

# The Exec key reads a path with reserved characters only in double quotes, with " ` $ and \
# escaped by a backslash; the key's value then doubles every backslash, and % starts a field
# code, so it is doubled as well.
string(REPLACE "%" "%%" exec "${binary}")
if(exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()

set(SKYLORN_DESKTOP_EXEC "${exec}")
get_filename_component(entry_name "${SKYLORN_DESKTOP_TEMPLATE}" NAME_WLE)
configure_file("${SKYLORN_DESKTOP_TEMPLATE}" "${SKYLORN_DESKTOP_STAGING}/${entry_name}" @ONLY)
file(INSTALL "${SKYLORN_DESKTOP_STAGING}/${entry_name}"
  DESTINATION "${CMAKE_INSTALL_PREFIX}/${SKYLORN_DESKTOP_DESTINATION}")
