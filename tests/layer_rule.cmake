# The layers' one rule, checked on the sources: a file includes only its own
# layer and the layers below it (host, game, world, display, pc), the two
# halves of the PC (the model and the real one) never each other, SDL only in
# the window, CLI11 only in the command line (and the words of the help that
# torma and torma-art share), libpng and giflib only among the writers of
# files. The DOS programs' entries (dos/) stand on the game and the real PC
# alone, freestanding: no library header, nothing of the model or the host;
# the key file tool among them (dos/key_file_main.cpp) is the host's. A line
# that breaks a rule is named with the rule.
# Usage: cmake -DSOURCE=<top of the tree> -P layer_rule.cmake
cmake_minimum_required(VERSION 3.25)

# The project's layers that a layer may include, its own first.
set(allowed_host host game pc)
set(allowed_game game world display pc)
set(allowed_world world display pc)
set(allowed_display display pc)
set(allowed_pc pc)
set(allowed_dos game pc)

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/src/*.h ${SOURCE}/src/*.cpp)
file(GLOB dos_programs RELATIVE ${SOURCE} ${SOURCE}/dos/*.h ${SOURCE}/dos/*.cpp)
list(APPEND sources ${dos_programs})
foreach(file IN LISTS sources)
  if(file STREQUAL "dos/key_file_main.cpp")
    set(layer host)
    set(layer_name "the host's dos/key_file_main.cpp")
  elseif(file MATCHES "^dos/")
    set(layer dos)
    set(layer_name "a DOS program")
  else()
    string(REGEX MATCH "^src/([a-z]+)/" _ "${file}")
    set(layer "${CMAKE_MATCH_1}")
    set(layer_name "src/${layer}")
  endif()
  if(NOT DEFINED allowed_${layer})
    list(APPEND faults "${file}: in no layer (src/host, src/game, src/world, src/display, src/pc)")
    continue()
  endif()
  file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
      set(included "${CMAKE_MATCH_1}")
      if(NOT included IN_LIST allowed_${layer})
        list(JOIN allowed_${layer} ", " names)
        list(APPEND faults "${file}: ${line}: ${layer_name} includes only ${names}")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"")
      list(APPEND faults "${file}: ${line}: includes name their layer (\"layer/file.h\")")
    endif()
    if(layer STREQUAL "dos" AND line MATCHES "\"pc/model/|<")
      list(APPEND faults "${file}: ${line}: a DOS program includes only the game and the real PC")
    endif()
    if(file MATCHES "^src/pc/model/" AND line MATCHES "\"pc/dos/")
      list(APPEND faults "${file}: ${line}: the model does not include the real PC")
    endif()
    if(file MATCHES "^src/pc/dos/" AND line MATCHES "\"pc/model/")
      list(APPEND faults "${file}: ${line}: the real PC does not include the model")
    endif()
    if(line MATCHES "<SDL" AND NOT file MATCHES "^src/host/window/")
      list(APPEND faults "${file}: ${line}: SDL stays in src/host/window")
    endif()
    if(line MATCHES "<CLI/" AND NOT file MATCHES "^src/host/cli/"
       AND NOT file STREQUAL "src/host/words/help_words.h")
      list(APPEND faults "${file}: ${line}: CLI11 stays in src/host/cli (and the help's words)")
    endif()
    if(line MATCHES "<(png|gif_lib)\\.h>" AND NOT file MATCHES "^src/host/output/")
      list(APPEND faults "${file}: ${line}: libpng and giflib stay in src/host/output")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "The layer rule is broken:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files keep the layer rule")
