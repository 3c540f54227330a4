# One ctest test per GoogleTest suite of a test program, listed when ctest starts.
#
# A sanitized test program spends most of a short test starting and stopping (registering its globals and
# scanning them for leaks at exit), so a process per test would cost more than the tests themselves. Each
# suite runs in one process instead; every fixture resets what it sets, so the tests of a suite may run in
# any order one after another.
#
# Run at ctest time from the file the test program's directory includes. Reads CORVA_SUITE_PROGRAM,
# CORVA_SUITE_PREFIX, CORVA_SUITE_ENVIRONMENT (a list), CORVA_SUITE_DIRECTORY and CORVA_SUITE_EACH_TEST
# (a test per case instead, for programs whose cases each take seconds and are better run side by side).

if(NOT EXISTS "${CORVA_SUITE_PROGRAM}")
  # Not built yet: one test that fails and says so, rather than a silently empty suite.
  add_test("${CORVA_SUITE_PREFIX}:NOT_BUILT" "${CORVA_SUITE_PROGRAM}")
  return()
endif()

# The listing runs with the tests' own environment (ctest runs this file without a cmake program to
# call, so the variables are set here and restored after).
set(saved_environment "")
foreach(pair IN LISTS CORVA_SUITE_ENVIRONMENT)
  string(FIND "${pair}" "=" equals)
  string(SUBSTRING "${pair}" 0 ${equals} key)
  math(EXPR value_start "${equals} + 1")
  string(SUBSTRING "${pair}" ${value_start} -1 value)
  if(DEFINED ENV{${key}})
    list(APPEND saved_environment "${key}=$ENV{${key}}")
  else()
    list(APPEND saved_environment "${key}")
  endif()
  set(ENV{${key}} "${value}")
endforeach()
execute_process(
  COMMAND "${CORVA_SUITE_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${CORVA_SUITE_DIRECTORY}"
  TIMEOUT 120
  RESULT_VARIABLE listing_result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_error)
foreach(pair IN LISTS saved_environment)
  string(FIND "${pair}" "=" equals)
  if(equals EQUAL -1)
    unset(ENV{${pair}})
  else()
    string(SUBSTRING "${pair}" 0 ${equals} key)
    math(EXPR value_start "${equals} + 1")
    string(SUBSTRING "${pair}" ${value_start} -1 value)
    set(ENV{${key}} "${value}")
  endif()
endforeach()
if(NOT listing_result EQUAL 0)
  message(WARNING "${CORVA_SUITE_PROGRAM} --gtest_list_tests failed (${listing_result}): ${listing_error}")
  add_test("${CORVA_SUITE_PREFIX}:LISTING_FAILED" "${CORVA_SUITE_PROGRAM}" --gtest_list_tests)
  return()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(cases "")
set(suite "")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and ends with '.', before an optional "# TypeParam" comment;
  # its cases follow, indented, each with an optional "# GetParam()" comment.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  elseif(suite AND line MATCHES "^  ([^ #]+)")
    list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)

if(CORVA_SUITE_EACH_TEST)
  set(filters ${cases})
else()
  set(filters "")
  foreach(suite IN LISTS suites)
    list(APPEND filters "${suite}.*")
  endforeach()
endif()
foreach(filter IN LISTS filters)
  string(REGEX REPLACE "\\.\\*$" "" shown "${filter}")
  set(name "${CORVA_SUITE_PREFIX}:${shown}")
  add_test("${name}" "${CORVA_SUITE_PROGRAM}" "--gtest_filter=${filter}")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${CORVA_SUITE_DIRECTORY}"
    ENVIRONMENT "${CORVA_SUITE_ENVIRONMENT}")
endforeach()
