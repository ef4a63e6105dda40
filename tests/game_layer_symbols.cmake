# Proves that the game layer stands alone: every symbol it needs from outside
# is the PC interface (pc::), a memory copy or fill the compiler may emit, or
# sanitizer instrumentation. Anything else (operator new, the C++ runtime,
# the C library) fails the check.
# Usage: cmake -DNM=nm -DLIBRARY=libtorma_game.a -P game_layer_symbols.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -C --defined-only ${LIBRARY} OUTPUT_VARIABLE defined_text
                RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
execute_process(COMMAND ${NM} -C -u ${LIBRARY} OUTPUT_VARIABLE undefined_text)

string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" defined_lines "${defined_text}")
set(defined "")
foreach(line IN LISTS defined_lines)
  string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${line}")
  list(APPEND defined "${name}")
endforeach()

string(REGEX MATCHALL "U [^\n]+" undefined_lines "${undefined_text}")
set(foreign "")
foreach(line IN LISTS undefined_lines)
  string(REGEX REPLACE "^U " "" name "${line}")
  if(name IN_LIST defined)
    continue()
  endif()
  if(name MATCHES "^pc::" OR name MATCHES "^(memset|memcpy|memmove)$"
     OR name MATCHES "^__(asan|ubsan|sanitizer|lsan)_")
    continue()
  endif()
  list(APPEND foreign "${name}")
endforeach()

if(foreign)
  list(REMOVE_DUPLICATES foreign)
  string(REPLACE ";" "\n  " shown "${foreign}")
  message(FATAL_ERROR "the game layer uses symbols from outside itself and the PC interface:\n  ${shown}")
endif()
message(STATUS "game layer: only the PC interface is used from outside")
