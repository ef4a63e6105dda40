# Every test's name says what it is, the same in every build: a parameter
# printed as its bytes ("24-byte object <...>") carries addresses and
# padding, different in each build folder. Such a case needs a PrintTo.
#   cmake -DCTEST=... -DBUILD=... -P test_names.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${listed}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*-byte object[^\n]*" unstable "${listed}")
if(unstable)
  list(JOIN unstable "\n" unstable)
  message(FATAL_ERROR "test names with a parameter's bytes in them:\n${unstable}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+:" all "${listed}")
list(LENGTH all count)
message(STATUS "${count} test names, none with a parameter's bytes")
