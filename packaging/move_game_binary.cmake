# Run by CPack once the install is staged: Debian keeps a game's program in
# /usr/games. It finds its data the same way from there (../share/torma).
set(staged "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(NOT EXISTS "${staged}/bin/torma")
  message(FATAL_ERROR "no staged torma in ${staged}/bin")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/torma" "${staged}/games/torma")
