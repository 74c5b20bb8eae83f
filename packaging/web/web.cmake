# The browser build (emcmake cmake; ./build.sh web): WebAssembly and WebGL 2 through Debian's
# emscripten, with SDL2, libmpg123 and stb_image built by packaging/web_deps.sh into
# DEMO_WEB_PREFIX. Included from CMakeLists.txt only when EMSCRIPTEN is set; it defines what the
# desktop's find_package and pkg-config calls define there: DEMO_GL, DEMO_SDL2 and the
# PkgConfig::GLEW, PkgConfig::MPG123 and PkgConfig::STB targets.
set(DEMO_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build-web/deps/prefix CACHE PATH
  "Prefix of the WebAssembly libraries (packaging/web_deps.sh)")
if(NOT EXISTS ${DEMO_WEB_PREFIX}/lib/pkgconfig/sdl2.pc)
  message(FATAL_ERROR "No WebAssembly SDL2 in ${DEMO_WEB_PREFIX}: run packaging/web_deps.sh first")
endif()

# The libraries' pkg-config files are the prefix's alone; the prefix is a root of the search, so
# that the libraries they name are found where they are.
set(ENV{PKG_CONFIG_LIBDIR} ${DEMO_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${DEMO_WEB_PREFIX})

# The files of the layers that nothing in the browser build calls, left out of its libraries:
# child processes and the stop signals (the capture's, which the browser has not), and the
# resident memory figure (the benchmark's).
set(DEMO_WEB_UNUSED os/process_posix.cpp os/stop_signals_posix.cpp os/memory_posix.cpp)

# C++ exceptions are off in emscripten by default; the program reports its errors with them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# WebGL 2 (OpenGL ES 3.0) only, and emscripten's own GLEW, whose header stands in for the
# desktop's and whose glewInit the JavaScript library provides.
add_library(demo_web_gl INTERFACE)
target_link_options(demo_web_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
set(DEMO_GL demo_web_gl)
# Its header has no GLX and so no GLEW_ERROR_NO_GLX_DISPLAY, which glewInit never returns there:
# the code stands for success, as the desktop's loader takes it.
add_library(PkgConfig::GLEW INTERFACE IMPORTED)
target_link_libraries(PkgConfig::GLEW INTERFACE GLEW)
target_compile_definitions(PkgConfig::GLEW INTERFACE GLEW_ERROR_NO_GLX_DISPLAY=GLEW_OK)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
set(DEMO_SDL2 PkgConfig::SDL2)

# The page's program, demo.js and demo.wasm (the page hands the program its WebAssembly,
# compiled while it downloads where the page is served: packaging/web/load.js), and the page
# around it (packaging/web/): the target
# web_page assembles the folder a web host serves or a browser opens from the disk, BUILD/web
# (packaging/web/assemble.cmake says what is in it).
function(demo_web_program target)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']")
  # Assembled anew at every build: the page's files and the data are read as they are then.
  add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}
      -DOUTPUT=${CMAKE_BINARY_DIR}/web -P ${CMAKE_SOURCE_DIR}/packaging/web/assemble.cmake
    DEPENDS ${target}
    COMMENT "The page in ${CMAKE_BINARY_DIR}/web"
    VERBATIM)
endfunction()
