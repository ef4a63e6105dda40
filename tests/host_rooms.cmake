# The host's rooms in one order, top to bottom: a file of a room includes
# only its own room and the rooms of the levels below it, never a room beside
# it or above it, and every room has its place. A line that breaks the order
# is named with the rule.
# Usage: cmake -DSOURCE=<top of the tree> -P host_rooms.cmake
cmake_minimum_required(VERSION 3.25)

# From the top: the entry; the frontends; a person's keys live; the run; the
# settings every frontend shares; the PC's keys and the files written; the
# script format; words.
set(levels "cli" "window,web" "input" "run" "settings" "keys,output" "script" "words")

set(level 0)
foreach(rooms IN LISTS levels)
  string(REPLACE "," ";" rooms "${rooms}")
  foreach(room IN LISTS rooms)
    set(level_of_${room} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(faults "")
file(GLOB room_folders LIST_DIRECTORIES true RELATIVE ${SOURCE}/src/host ${SOURCE}/src/host/*)
foreach(room IN LISTS room_folders)
  if(IS_DIRECTORY ${SOURCE}/src/host/${room} AND NOT DEFINED level_of_${room})
    list(APPEND faults "src/host/${room}: a room in no place of the order (tests/host_rooms.cmake)")
  endif()
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/src/host/*.h ${SOURCE}/src/host/*.cpp)
foreach(file IN LISTS sources)
  string(REGEX MATCH "^src/host/([a-z_]+)/" _ "${file}")
  set(room "${CMAKE_MATCH_1}")
  if(NOT DEFINED level_of_${room})
    continue()
  endif()
  file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"host/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"host/([a-z_]+)/" _ "${line}")
    set(included "${CMAKE_MATCH_1}")
    if(included STREQUAL room)
      continue()
    endif()
    if(NOT DEFINED level_of_${included})
      list(APPEND faults "${file}: ${line}: host/${included} is no room of the host")
    elseif(NOT level_of_${included} GREATER level_of_${room})
      list(APPEND faults "${file}: ${line}: ${room}/ includes only the rooms below it")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The host's order is broken:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of the host keep its order")
