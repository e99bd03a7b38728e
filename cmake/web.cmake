# The browser build's libraries, under the target names the desktop's packages give: the
# compiled ones built from Debian's source packages by scripts/web-deps into build-web/deps,
# the header-only ones from the installed -dev packages. The browser itself stands in for
# epoxy (WebGL), fontconfig (the font comes with the content) and threads (there are none).
set(SKYLORN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH
  "Where scripts/web-deps put the browser build's libraries")
set(web_include "${SKYLORN_WEB_DEPS}/include")
set(web_host_include "${SKYLORN_WEB_DEPS}/host-include")

function(skylorn_web_library name)
  cmake_parse_arguments(LIB "" "" "INCLUDES;LIBRARIES;DEFINITIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${LIB_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${LIB_LIBRARIES}"
    INTERFACE_COMPILE_DEFINITIONS "${LIB_DEFINITIONS}")
endfunction()

skylorn_web_library(PkgConfig::SDL2 INCLUDES "${web_include}/SDL2"
  LIBRARIES "${SKYLORN_WEB_DEPS}/lib/libSDL2.a")
skylorn_web_library(PkgConfig::BULLET INCLUDES "${web_include}/bullet"
  LIBRARIES "${SKYLORN_WEB_DEPS}/lib/libBulletCollision.a;${SKYLORN_WEB_DEPS}/lib/libLinearMath.a")
skylorn_web_library(SQLite::SQLite3 INCLUDES "${web_include}"
  LIBRARIES "${SKYLORN_WEB_DEPS}/lib/libsqlite3.a")
skylorn_web_library(pugixml::pugixml INCLUDES "${web_include}"
  LIBRARIES "${SKYLORN_WEB_DEPS}/lib/libpugixml.a")
skylorn_web_library(ZLIB::ZLIB INCLUDES "${web_include}" LIBRARIES "${SKYLORN_WEB_DEPS}/lib/libz.a")
skylorn_web_library(glm::glm INCLUDES "${web_host_include}")
skylorn_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_host_include}")
skylorn_web_library(fmt::fmt-header-only INCLUDES "${web_host_include}" DEFINITIONS FMT_HEADER_ONLY=1)
skylorn_web_library(PkgConfig::EPOXY)
skylorn_web_library(Fontconfig::Fontconfig)
skylorn_web_library(Threads::Threads)
set(STB_INCLUDE_DIRS "${web_host_include}/stb")

# clang 14 drives C++20 coroutines through libc++ 13's <experimental/coroutine> (see
# core/coroutine.h) and says so at every coroutine; the sources also silence GCC warnings by
# names clang does not know.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)

# The game throws and catches (content errors, JSON), which emcc leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
