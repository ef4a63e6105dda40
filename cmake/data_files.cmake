# Reads the list of the game's data files (assets/data_files.txt) into
#   torma_data_names    the data files, in the order the game opens them
#   torma_asset_names   the asset each is made from
#   torma_data_names_cxx    the names as C++ string literals, comma-separated
#   torma_palette_name, torma_palette_asset   the palette (the one file with no size)
#   torma_picture_kinds_cxx the pictures as C++ initialisers
#                           {data, asset, width, height, column_major, transparent_zero}
# and makes CMake run again when the list changes.
set(torma_data_file_list "${CMAKE_SOURCE_DIR}/assets/data_files.txt")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${torma_data_file_list}")
file(STRINGS "${torma_data_file_list}" torma_data_file_lines REGEX "^[^#]")
set(torma_data_names "")
set(torma_asset_names "")
set(torma_data_names_cxx "")
set(torma_picture_kinds_cxx "")
unset(torma_palette_name)
foreach(line IN LISTS torma_data_file_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT (count EQUAL 2 OR count EQUAL 5))
    message(FATAL_ERROR "${torma_data_file_list}: \"${line}\" is neither NAME ASSET nor "
                        "NAME ASSET WIDTH HEIGHT LAYOUT")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 asset)
  list(APPEND torma_data_names "${name}")
  list(APPEND torma_asset_names "${asset}")
  string(APPEND torma_data_names_cxx "\"${name}\", ")
  if(count EQUAL 2)
    if(DEFINED torma_palette_name)
      message(FATAL_ERROR "${torma_data_file_list}: ${torma_palette_name} and ${name}: "
                          "one palette only")
    endif()
    set(torma_palette_name "${name}")
    set(torma_palette_asset "${asset}")
  else()
    list(GET fields 2 width)
    list(GET fields 3 height)
    list(GET fields 4 layout)
    if(layout STREQUAL "columns")
      set(layout_cxx "true, false")
    elseif(layout STREQUAL "sprite")
      set(layout_cxx "false, true")
    else()
      message(FATAL_ERROR "${torma_data_file_list}: ${name}: layout \"${layout}\" is neither "
                          "columns nor sprite")
    endif()
    string(APPEND torma_picture_kinds_cxx
           "    {\"${name}\", \"${asset}\", ${width}, ${height}, ${layout_cxx}},\n")
  endif()
endforeach()
list(LENGTH torma_data_names torma_data_file_count)
