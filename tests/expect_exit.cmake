# Runs a program as a user runs it and checks both what it ends with and what
# it says: its exit status, and the words on standard output and standard
# error (regular expressions; an empty one means nothing may be written).
# Usage: cmake -DCOMMAND=<program;arguments...> -DSTATUS=<n>
#              [-DOUTPUT=<regex>] [-DERRORS=<regex>] -P expect_exit.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
set(faults "")
if(NOT status STREQUAL STATUS)
  list(APPEND faults "exit status ${status}, not ${STATUS}")
endif()
foreach(stream OUTPUT ERRORS)
  string(TOLOWER ${stream} said)
  if(NOT DEFINED ${stream})
    continue()
  elseif("${${stream}}" STREQUAL "")
    if(NOT "${${said}}" STREQUAL "")
      list(APPEND faults "${said} should be empty")
    endif()
  elseif(NOT "${${said}}" MATCHES "${${stream}}")
    list(APPEND faults "${said} does not match \"${${stream}}\"")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  list(JOIN COMMAND " " shown)
  message(FATAL_ERROR "${shown}:\n  ${text}\noutput:\n${output}\nerrors:\n${errors}")
endif()
