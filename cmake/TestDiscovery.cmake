# Run by CTest when it starts (through the include file native_test writes): lists the cases of
# one GoogleTest executable and writes the CTest tests that run them, one per suite (MODE unit)
# or one per case (MODE end-to-end, or each-case for a unit test whose cases each take long). Names longer than the limit are cut and end in a digest
# of the whole name, so that they stay apart and CTest's lines stay short.

set(NATIVE_TEST_NAME_LIMIT 120)

function(native_short_test_name name out)
  string(LENGTH "${name}" length)
  if(length GREATER NATIVE_TEST_NAME_LIMIT)
    string(SHA256 digest "${name}")
    string(SUBSTRING "${digest}" 0 8 digest)
    math(EXPR keep "${NATIVE_TEST_NAME_LIMIT} - 9")
    string(SUBSTRING "${name}" 0 ${keep} name)
    set(name "${name}~${digest}")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

function(native_write_test_list)
  cmake_parse_arguments(ARG "" "EXECUTABLE;TARGET;MODE;WORKING_DIRECTORY;TIMEOUT;OUTPUT" "LABELS" ${ARGN})
  execute_process(
    COMMAND "${ARG_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${ARG_WORKING_DIRECTORY}"
    TIMEOUT 300
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARG_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()

  # A parameter's printed value follows its case after '#'; only the names matter here, and
  # those hold no characters that CMake's lists or brackets would take apart.
  string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(script "")
  set(suite "")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "gtest_main")
      continue()
    endif()
    if(line MATCHES "^  ")
      string(STRIP "${line}" case)
      if(suite MATCHES "^DISABLED_" OR case MATCHES "^DISABLED_")
        continue()
      endif()
      if(ARG_MODE STREQUAL "end-to-end" OR ARG_MODE STREQUAL "each-case")
        native_short_test_name("${suite}.${case}" test)
        string(APPEND script "add_test([==[${test}]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.${case}]==])\n")
        string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==] "
                             "TIMEOUT ${ARG_TIMEOUT} LABELS [==[${ARG_LABELS}]==] SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
      else()
        list(FIND suites "${suite}" seen)
        if(NOT seen EQUAL -1)
          continue()
        endif()
        list(APPEND suites "${suite}")
        native_short_test_name("${ARG_TARGET}.${suite}" test)
        string(APPEND script "add_test([==[${test}]==] [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
        string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==] "
                             "TIMEOUT ${ARG_TIMEOUT} LABELS [==[${ARG_LABELS}]==])\n")
      endif()
    else()
      string(REGEX REPLACE "\\.$" "" suite "${line}")
    endif()
  endforeach()
  file(WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
