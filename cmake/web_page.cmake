# The browser build's program and its page, all in build-web/: index.html, skylorn.js,
# skylorn.wasm, skylorn.data (the content and the labels' font), the manifest, the service
# worker and the icons.
set(SKYLORN_WEB_OUT "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "Where make web puts the page")
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_pre_js "${CMAKE_SOURCE_DIR}/web/store_sync.js")

set_target_properties(skylorn PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SKYLORN_WEB_OUT}"
  SUFFIX ".js" LINK_DEPENDS "${web_pre_js}")
# -O2 at the link: Debian's emscripten 3.1.6 drops every import of the program when -O3 minifies
# their names. SDL's browser audio calls two library functions that nothing else pulls in.
target_link_options(skylorn PRIVATE
  -O2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json"
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
  -lidbfs.js
  "SHELL:--pre-js ${web_pre_js}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${web_font}@/fonts/DejaVuSans-Bold.ttf")

# The content package is made at the link: a changed content file links again.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET skylorn APPEND PROPERTY LINK_DEPENDS ${web_content})

set(web_page_files index.html page.js page.css manifest.webmanifest service-worker.js)
set(web_page_outputs)
foreach(file IN LISTS web_page_files)
  add_custom_command(OUTPUT "${SKYLORN_WEB_OUT}/${file}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${SKYLORN_WEB_OUT}/${file}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}")
  list(APPEND web_page_outputs "${SKYLORN_WEB_OUT}/${file}")
endforeach()
foreach(size 128 256 512)
  set(icon "${SKYLORN_WEB_OUT}/icons/skylorn_${size}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${SKYLORN_WEB_OUT}/icons"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/assets/icons/skylorn_${size}.png" "${icon}"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/icons/skylorn_${size}.png")
  list(APPEND web_page_outputs "${icon}")
endforeach()
add_custom_target(skylorn_web_page ALL DEPENDS ${web_page_outputs})

# The same program for node, headless, to measure the arena's frame as WebAssembly against the
# native one (make bench-web); not part of the page. Node reads the .wasm at once: its fetch
# takes no file paths.
add_executable(skylorn_headless EXCLUDE_FROM_ALL src/app/main.cpp)
target_link_libraries(skylorn_headless PRIVATE skylorn_app skylorn_counted_new)
set_target_properties(skylorn_headless PROPERTIES RUNTIME_OUTPUT_DIRECTORY
  "${SKYLORN_WEB_OUT}/bench" SUFFIX ".js")
target_link_options(skylorn_headless PRIVATE -O2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json"
  -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sWASM_ASYNC_COMPILATION=0)
