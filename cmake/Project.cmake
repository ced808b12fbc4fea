# Shared build settings: warnings as errors, sanitizer flags, and the helpers that every
# folder uses to declare its libraries, programs and tests.

set(PROJECT_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wimplicit-fallthrough -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own string code for plain
  # concatenations; the warning says nothing about our code there.
  list(APPEND PROJECT_WARNINGS -Wno-restrict)
  # At -O3 it also reports std::optional's payload as maybe uninitialized after a has-value check
  # it has inlined away; the other builds keep the warning, where it is reliable.
  list(APPEND PROJECT_WARNINGS $<$<CONFIG:Release>:-Wno-maybe-uninitialized>)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/CompileSpeed.cmake)

option(NATIVE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NATIVE_SANITIZE)
  # Undefined behaviour traps in place rather than calling the runtime's handlers: their source
  # locations and type descriptors came to tens of megabytes of relocated data that every process
  # paid for at start and that the leak check scanned at exit. The address sanitizer reports the
  # trap with the faulting line (sanitizer_defaults.cpp turns that on in every target). The check
  # GCC cannot trap, a call through an object of the wrong dynamic type, is the price.
  add_compile_options(-fsanitize=address,undefined -fsanitize-undefined-trap-on-error
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
  add_library(native_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
  set_target_properties(native_sanitizer_defaults PROPERTIES POSITION_INDEPENDENT_CODE ON)
  link_libraries(native_sanitizer_defaults)
endif()

# The fuzz build (clang only): everything with coverage for libFuzzer and the sanitizers, and
# only the fuzz targets are built and tested in it.
option(NATIVE_FUZZ "Build the fuzz targets with libFuzzer" OFF)
if(NATIVE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "NATIVE_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A library of the project: static by default, so that a program's own code stays in its
# executable, whose bytes its signature covers; SHARED for the layers that every program, test,
# benchmark and fuzz target links (base, platform, ui), so that each is built and stored once.
# Usage: native_library(name [SHARED] SOURCES ... LIBS ...)
function(native_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The packing allocator, for programs that build and drop whole trees of views as their host
# writes (the island, and what measures it): jemalloc keeps the blocks of one size together and
# fills the lowest free place first, so what a burst leaves live packs into few pages and the rest
# goes back when the program gives memory back (platform::returnFreedMemory). glibc's allocator
# leaves it scattered over every page the burst took.
find_package(PkgConfig REQUIRED)
pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)

function(native_link_packing_allocator executable)
  target_sources(${executable} PRIVATE ${PROJECT_SOURCE_DIR}/platform/sim/allocator/allocator_settings.cpp)
  # Ahead of the C library, whose allocator it takes the place of for every library loaded.
  target_link_libraries(${executable} PRIVATE PkgConfig::JEMALLOC)
endfunction()

# The sanitizer and fuzz builds keep the allocator the sanitizers bring.
function(native_use_packing_allocator executable)
  if(NOT NATIVE_SANITIZE AND NOT NATIVE_FUZZ)
    native_link_packing_allocator(${executable})
  endif()
endfunction()

# A target built without the sanitizers in the sanitizer build too. It may take no library of the
# project, which the sanitizers built: only sources of its own and outside libraries.
function(native_without_sanitizers target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "^-fsanitize")
      set_property(TARGET ${target} PROPERTY ${property} ${options})
    endif()
  endforeach()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  list(REMOVE_ITEM libraries native_sanitizer_defaults)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARIES ${libraries})
endfunction()

# A program of the project. PACKING_ALLOCATOR: it allocates through the packing allocator above.
# Usage: native_program(name [PACKING_ALLOCATOR] SOURCES ... LIBS ...)
function(native_program name)
  cmake_parse_arguments(ARG "PACKING_ALLOCATOR" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_PACKING_ALLOCATOR)
    native_use_packing_allocator(${name})
  endif()
endfunction()

# A GoogleTest executable. Its cases are listed when CTest starts (again whenever the executable
# is newer than the list) and become CTest tests in one of two ways:
#   - by default, one test per suite, named <executable>.<suite>, all the suite's cases in one
#     process: unit tests need no process of their own, and a sanitizer process is costly;
#   - END_TO_END: one test per case, named <suite>.<case>, each in its own process, for cases
#     that start programs, hold the process's simulated desktop or change its environment.
# Every test gets the label "unit" or "end-to-end" besides LABELS.
# PACKING_ALLOCATOR: the test allocates through the packing allocator, as the programs that take it.
# Usage: native_test(name [END_TO_END] [PACKING_ALLOCATOR] SOURCES ... LIBS ... [LABELS ...])
set(NATIVE_TEST_DISCOVERY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestDiscovery.cmake)
function(native_test name)
  cmake_parse_arguments(ARG "END_TO_END;EACH_CASE;PACKING_ALLOCATOR" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NATIVE_SKIP_INCOMPLETE_TESTS)
    # Development aid while several people edit one tree: leave out a test whose files are
    # not all written yet instead of failing the whole configure step.
    foreach(src IN LISTS ARG_SOURCES)
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
        message(STATUS "skipping ${name}: ${src} is missing")
        return()
      endif()
    endforeach()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testkit_build_paths GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  if(ARG_PACKING_ALLOCATOR)
    native_use_packing_allocator(${name})
  endif()
  if(NATIVE_FUZZ)
    # The fuzz build runs its fuzz targets only.
    return()
  endif()
  if(ARG_END_TO_END)
    set(mode end-to-end)
  else()
    set(mode unit)
  endif()
  set(labels ${mode} ${ARG_LABELS})
  # A unit suite whose cases each take long runs as one CTest test per case, as end-to-end
  # tests do, so that no single test holds the suite's wall time while other cores wait.
  set(split ${mode})
  if(ARG_EACH_CASE)
    set(split each-case)
  endif()
  # Each test's timeout (600 s) is a safety net against a test that hangs, far above what any
  # test takes: a table of end-to-end cases under the sanitizers takes minutes while other work
  # shares the cores.
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${tests_file}]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${NATIVE_TEST_DISCOVERY_SCRIPT}]==] OR
     NOT [==[${tests_file}]==] IS_NEWER_THAN \${CMAKE_CURRENT_LIST_FILE})
    include([==[${NATIVE_TEST_DISCOVERY_SCRIPT}]==])
    native_write_test_list(
      EXECUTABLE [==[$<TARGET_FILE:${name}>]==]
      TARGET ${name}
      MODE ${split}
      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
      LABELS [==[${labels}]==]
      TIMEOUT 600
      OUTPUT [==[${tests_file}]==])
  endif()
  include([==[${tests_file}]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# A fuzz target: a source that defines LLVMFuzzerTestOneInput, and its seed corpus in
# fuzz/corpus/<name>/ beside it. In the fuzz build it is a libFuzzer program; otherwise it is
# linked with a plain driver. Either way CTest runs it over its corpus and then a bounded
# number of mutations (label "fuzz"). Usage:
#   native_fuzz_target(name SOURCES ... LIBS ... [MUTATIONS n] [MAX_LEN bytes])
add_custom_target(fuzz_targets)
function(native_fuzz_target name)
  cmake_parse_arguments(ARG "" "MUTATIONS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MUTATIONS)
    set(ARG_MUTATIONS 2000)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)
  endif()
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name})
  if(NATIVE_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # libFuzzer adds what it finds to the first folder: a scratch one, never the seeds.
    set(scratch ${CMAKE_BINARY_DIR}/fuzz-scratch/${name})
    file(MAKE_DIRECTORY ${scratch})
    set(command ${name} -runs=${ARG_MUTATIONS} -seed=1 -max_len=${ARG_MAX_LEN} ${scratch} ${corpus})
  else()
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/testkit/fuzz_driver.cpp)
    # The driver declares the entry point that the target's source defines, which GCC will not
    # take twice in one translation unit.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
    set(command ${name} --mutations=${ARG_MUTATIONS} --max-len=${ARG_MAX_LEN} ${corpus})
  endif()
  target_compile_options(${name} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(fuzz_targets ${name})
  add_test(NAME fuzz.${name} COMMAND ${command})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
