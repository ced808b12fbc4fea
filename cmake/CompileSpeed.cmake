# Settings that make the build quicker without changing what it produces.

# A compiler cache, when ccache is installed (scripts/setup installs it). Paths under the source
# tree are hashed relative to it, and the debug info and __FILE__ name the source tree ".", so that
# a clean clone in another directory reuses what an earlier checkout compiled and its objects stay
# correct: a batch includes its files by their full paths, so every test's __FILE__ would
# otherwise differ between clones. NATIVE_CCACHE=OFF compiles without it; a launcher given on the
# command line wins.
option(NATIVE_CCACHE "Compile through ccache when it is installed" ON)
if(NATIVE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(NATIVE_CCACHE_PROGRAM ccache)
  if(NATIVE_CCACHE_PROGRAM)
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} ${NATIVE_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=. -fmacro-prefix-map=${PROJECT_SOURCE_DIR}=.)
    unset(launcher)
  endif()
endif()

# Linking with lld when the compiler can (scripts/setup installs it): the test programs are many
# and each carries the sanitizers' runtime and its debug info, which GNU ld takes several times
# longer to write out. NATIVE_LLD=OFF links with the compiler's default linker.
option(NATIVE_LLD "Link with lld when it is installed" ON)
if(NATIVE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld NATIVE_HAVE_LLD)
  if(NATIVE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Unity builds: the sources of each library, program and test are compiled a few at a time, each
# batch as one translation unit, so that the headers they share are parsed, and the templates they
# share instantiated and compiled, once per batch rather than once per file. Tests register their
# cases statically (TEST, INSTANTIATE_*), which works alike in a batch. No file-private name may
# mean two things in one batch: a test keeps its helpers in a namespace named after its file
# (`namespace ui::kept_layer_test`), and where two sources hold the same helper, one header in
# their folder serves both. A file under heavy change compiles alone (SKIP_UNITY_BUILD_INCLUSION
# beside its target), so that its every edit does not recompile its whole batch. Only the
# unoptimized builds batch: an optimizer that sees a batch whole inlines across its files, and the
# benchmarks' figures would no longer be those of the code as it ships. NATIVE_UNITY_BUILD=OFF
# compiles every file alone.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(unity_by_default ON)
else()
  set(unity_by_default OFF)
endif()
option(NATIVE_UNITY_BUILD "Compile the sources of each target in batches" ${unity_by_default})
unset(unity_by_default)
if(NATIVE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()
