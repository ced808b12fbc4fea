# Settings that make the build quicker without changing what it produces.

# A compiler cache, when ccache is installed (scripts/setup installs it). Paths under the source
# tree are hashed relative to it, and the debug info names the source tree ".", so that a clean
# clone in another directory reuses what an earlier checkout compiled and its objects stay
# correct. NATIVE_CCACHE=OFF compiles without it; a launcher given on the command line wins.
option(NATIVE_CCACHE "Compile through ccache when it is installed" ON)
if(NATIVE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(NATIVE_CCACHE_PROGRAM ccache)
  if(NATIVE_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${NATIVE_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
    unset(launcher)
  endif()
endif()
